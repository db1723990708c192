#include "app/library_tiles.h"

#include "app/main_window.h"
#include "globals/globals.h"
#include "library/display_name.h"
#include "library/record_store.h"
#include "library/thumbnail_cache.h"
#include "util/ansi_text.h"
#include "util/image_decode.h"

namespace {

// A tile at 96 DPI: the picture with a one-pixel margin, and a caption strip below it.
constexpr int kTileWidth = 170;
constexpr int kTileHeight = 1 + kThumbnailHeight + 1 + 20;
constexpr int kTileGap = 12;

// The image list holds pictures of the window's DPI; a new size empties it.
void fitImageListToDpi(HIMAGELIST images, SIZE picture) {
    int width = 0, height = 0;
    ::ImageList_GetIconSize(images, &width, &height);
    if (width != picture.cx || height != picture.cy) ::ImageList_SetIconSize(images, picture.cx, picture.cy);
}

}  // namespace

void refreshLibraryList(MainWindow& mainWindow) {
    AppGlobals& g = globals();
    IconListView& list = mainWindow.list();
    list.clear();
    const SIZE picture = mainWindow.thumbnailSize();
    fitImageListToDpi(g.thumbnailImageList.get(), picture);
    list.setImageList(g.thumbnailImageList.get());
    list.setTileSpacing(mainWindow.scaled(kTileWidth + kTileGap), mainWindow.scaled(kTileHeight + kTileGap));

    const int count = loadLibrary();
    std::vector<std::wstring> covers;
    covers.reserve(static_cast<size_t>(count));
    for (const std::string& cover : g.coverPaths) covers.push_back(widenAnsi(cover));

    // A refresh drops the pictures of the one before it, still arriving or not. Tile i
    // shows picture i − 1, made from cover i's small copy beside the covers where there
    // is one (library/thumbnail_cache.h), and only once the tile is about to show.
    ThumbnailLoader& thumbnails = mainWindow.thumbnails();
    thumbnails.load(
        std::move(covers), picture.cx, picture.cy,
        [&list](int index, UniqueBitmap thumbnail) { list.showPicture(index, thumbnail.get()); }, coverThumbnail);
    // Captions are made as the tiles are drawn, and the pictures asked for as tiles come
    // into view: a large library shows at once, and holds the pictures of a few screens.
    list.setItems(count, libraryCaption,
                  [&thumbnails](std::vector<int> pictures) { thumbnails.want(std::move(pictures)); });
    ::InvalidateRect(list.handle(), nullptr, TRUE);
}

std::wstring libraryCaption(int position) {
    const AppGlobals& library = globals();
    const auto i = static_cast<size_t>(position - 1);
    if (position < 1 || i >= library.videoPaths.size()) return std::wstring();
    const std::string& note = library.recordNotes[i];
    return widenAnsi(note.empty() ? displayNameOf(library.videoPaths[i]) : note);
}

void showLibraryChange(MainWindow& mainWindow, const std::function<void(IconListView&)>& change) {
    loadLibrary();
    IconListView& list = mainWindow.list();
    // Each tile keeps its picture, whether it is held or still to come.
    change(list);
    // The file held other changes as well (someone edited it meanwhile): all tiles anew.
    if (static_cast<size_t>(list.itemCount()) != globals().videoPaths.size()) refreshLibraryList(mainWindow);
    ::InvalidateRect(list.handle(), nullptr, TRUE);
}

void addLibraryItem(MainWindow& mainWindow, const std::string& caption, const std::vector<std::uint8_t>& picture) {
    IconListView& list = mainWindow.list();
    const int position = list.addItem(widenAnsi(caption));
    const SIZE size = mainWindow.thumbnailSize();
    if (const UniqueBitmap bitmap = decodeImage(picture, size.cx, size.cy)) {
        // Made from bytes that are not kept: the picture cannot be made again.
        list.showPicture(list.pictureOf(position), bitmap.get(), true);
        list.redrawItem(position);
    }
}
