#pragma once
// The program's global state: thirteen values set up before the first window exists
// and released once, in a fixed order, when the process ends. Arrays keep their
// elements 0-based in memory; the program's indexes (currentIndex, list positions)
// count from 1, so element i lives at [i - 1].

#include "globals/aplayer_engine.h"
#include "util/unique_handle.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct HotkeyEntry {
    HWND window = nullptr;
    int id = 0;
    WNDPROC handler = nullptr;
};

struct AppGlobals {
    int coverCaptured = 0;
    std::vector<std::uint8_t> coverImage;
    std::string pendingVideoPath;
    UniqueImageList thumbnailImageList;
    std::vector<std::string> videoPaths;
    std::vector<std::string> coverPaths;
    std::vector<std::string> recordNotes;
    APlayerEngine player;
    int currentIndex = 0;
    std::vector<HotkeyEntry> hotkeyTable;
    WNDPROC hotkeyPrevWndProc = nullptr;
    WNDPROC panelPrevWndProc = nullptr;
    APlayerHandle playerHandle = 0;
};

AppGlobals& globals();

// Gives all thirteen globals their start values, whatever they held before; runs before
// any window is created. (Only the values: an engine or hotkeys that they name are not
// touched.)
void initGlobals();

// Releases the globals in their fixed order. Registered to run at process end;
// a second call does nothing.
void releaseGlobals();

// How many times releaseGlobals has released the globals (0 or 1).
int globalsReleaseCount();

// Thumbnail size of the library tiles' pictures, in pixels at 96 DPI.
inline constexpr int kThumbnailWidth = 168;
inline constexpr int kThumbnailHeight = 95;
