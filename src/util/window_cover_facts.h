#pragma once
// What a top-level window hides of what lies under it (core/wallpaper_visibility.h).

#include "core/wallpaper_visibility.h"

#include <windows.h>

#include <vector>

// One window's facts: its visible frame (without the invisible resize borders of
// Windows 10), and whether it is shown, minimised, cloaked or see-through.
OtherWindow windowCoverFacts(HWND window);

// The shell's desktop windows (Progman, WorkerW): the wallpaper's background and the
// icons' layer, not a cover over it.
bool isShellDesktopWindow(HWND window);

// The shown top-level windows above `window`'s own top-level window in the Z order, the
// nearest first, less the shell's desktop windows: those that can hide it.
std::vector<OtherWindow> windowsAbove(HWND window);
