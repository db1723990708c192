#include "app/library_tiles.h"

#include "app/main_window.h"
#include "globals/globals.h"
#include "library/display_name.h"
#include "library/record_store.h"
#include "util/ansi_text.h"
#include "util/file_io.h"
#include "util/image_decode.h"

namespace {

// A tile: the picture with a one-pixel margin, and a caption strip below it.
constexpr int kTileWidth = 170;
constexpr int kTileHeight = 1 + kThumbnailHeight + 1 + 20;
constexpr int kTileGap = 12;

}  // namespace

void refreshLibraryList(MainWindow& mainWindow) {
    AppGlobals& g = globals();
    IconListView& list = mainWindow.list();
    list.clear();
    ::ImageList_RemoveAll(g.thumbnailImageList.get());
    list.setImageList(g.thumbnailImageList.get());
    list.setTileSpacing(mainWindow.scaled(kTileWidth + kTileGap), mainWindow.scaled(kTileHeight + kTileGap));

    const int count = loadLibrary();
    for (int i = 0; i < count; ++i) {
        const std::string& note = g.recordNotes[i];
        const std::string caption = note.empty() ? displayNameOf(g.videoPaths[i]) : note;
        const std::string picture = readWholeFile(widenAnsi(g.coverPaths[i]));
        addLibraryItem(mainWindow, caption, std::vector<std::uint8_t>(picture.begin(), picture.end()));
    }
    ::InvalidateRect(list.handle(), nullptr, TRUE);
}

void addLibraryItem(MainWindow& mainWindow, const std::string& caption, const std::vector<std::uint8_t>& picture) {
    int image = I_IMAGENONE;
    if (const UniqueBitmap bitmap = decodeImage(picture, kThumbnailWidth, kThumbnailHeight)) {
        image = ::ImageList_Add(globals().thumbnailImageList.get(), bitmap.get(), nullptr);
    }
    mainWindow.list().addItem(widenAnsi(caption), image < 0 ? I_IMAGENONE : image);
}
