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
    ::ImageList_RemoveAll(g.thumbnailImageList.get());
    const SIZE picture = mainWindow.thumbnailSize();
    fitImageListToDpi(g.thumbnailImageList.get(), picture);
    list.setImageList(g.thumbnailImageList.get());
    list.setTileSpacing(mainWindow.scaled(kTileWidth + kTileGap), mainWindow.scaled(kTileHeight + kTileGap));

    const int count = loadLibrary();
    // Captions are made as the tiles are drawn: a large library shows at once.
    list.setItems(count, libraryCaption);
    std::vector<std::wstring> covers;
    covers.reserve(static_cast<size_t>(count));
    for (const std::string& cover : g.coverPaths) covers.push_back(widenAnsi(cover));
    ::InvalidateRect(list.handle(), nullptr, TRUE);

    // A refresh drops the thumbnails of the one before it, still arriving or not.
    // Each from its small copy beside the covers where there is one (library/thumbnail_cache.h).
    mainWindow.thumbnails().load(
        std::move(covers), picture.cx, picture.cy,
        [&mainWindow](int index, UniqueBitmap thumbnail) {
            if (thumbnail) showThumbnail(mainWindow, index + 1, thumbnail.get());
        },
        coverThumbnail);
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
    // Pictures still on their way are meant for the tiles' old places: those come anew.
    if (mainWindow.thumbnails().busy()) {
        refreshLibraryList(mainWindow);
        return;
    }
    change(list);
    // The file held other changes as well (someone edited it meanwhile): all tiles anew.
    if (static_cast<size_t>(list.itemCount()) != globals().videoPaths.size()) refreshLibraryList(mainWindow);
    ::InvalidateRect(list.handle(), nullptr, TRUE);
}

void showThumbnail(MainWindow& mainWindow, int position, HBITMAP thumbnail) {
    // Tile i shows image i − 1. The first picture makes room for every tile's at once
    // (growing the list picture by picture would copy all earlier ones again and again),
    // and not before: at start-up that is after the first video plays.
    const HIMAGELIST images = globals().thumbnailImageList.get();
    const int index = position - 1;
    const int tiles = mainWindow.list().itemCount();
    if (::ImageList_GetImageCount(images) < tiles) ::ImageList_SetImageCount(images, static_cast<UINT>(tiles));
    const bool placed = index < ::ImageList_GetImageCount(images)
                            ? ::ImageList_Replace(images, index, thumbnail, nullptr) != FALSE
                            : ::ImageList_Add(images, thumbnail, nullptr) == index;
    if (placed) mainWindow.list().setItemImage(position, index);
}

void addLibraryItem(MainWindow& mainWindow, const std::string& caption, const std::vector<std::uint8_t>& picture) {
    const int position = mainWindow.list().addItem(widenAnsi(caption), I_IMAGENONE);
    const SIZE size = mainWindow.thumbnailSize();
    if (const UniqueBitmap bitmap = decodeImage(picture, size.cx, size.cy)) {
        showThumbnail(mainWindow, position, bitmap.get());
    }
}
