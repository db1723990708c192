#include "globals/globals.h"

#include <commctrl.h>

namespace {
int releaseCount = 0;
}

AppGlobals& globals() {
    static AppGlobals state;
    return state;
}

void initGlobals() {
    AppGlobals& g = globals();
    g = AppGlobals{};
    g.thumbnailImageList.reset(::ImageList_Create(kThumbnailWidth, kThumbnailHeight, ILC_COLOR32, 0, 8));
}

void releaseGlobals() {
    if (releaseCount > 0) return;
    ++releaseCount;
    AppGlobals& g = globals();
    // The order is fixed: hand-over buffers, the image list, the library arrays, the
    // engine wrapper (the engine itself was destroyed by the exit command) and last
    // the hotkey table. Registered hotkeys and replaced window procedures go with the
    // process.
    std::vector<std::uint8_t>().swap(g.coverImage);
    std::string().swap(g.pendingVideoPath);
    g.thumbnailImageList.reset();
    std::vector<std::string>().swap(g.videoPaths);
    std::vector<std::string>().swap(g.coverPaths);
    std::vector<std::string>().swap(g.recordNotes);
    g.player = APlayerEngine{};
    std::vector<HotkeyEntry>().swap(g.hotkeyTable);
}

int globalsReleaseCount() { return releaseCount; }
