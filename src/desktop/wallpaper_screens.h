#pragma once
// The monitors the wallpaper plays on, read from the system: the primary one alone, or
// every monitor, the primary first; in screen coordinates and in the client coordinates
// of the shell window that hosts the video.

#include "core/wallpaper_placement.h"

#include <windows.h>

#include <vector>

// Every monitor as the system lists it, in screen coordinates.
std::vector<DisplayMonitor> displayMonitors();

// The wallpaper's monitors now (see core's wallpaperScreens). When the system lists no
// monitor, the primary screen's size at (0, 0) stands for the primary one.
std::vector<DisplayRect> currentWallpaperScreens(bool allMonitors);

// Those monitors in `host`'s client coordinates, also when some lie left of or above the
// primary one.
std::vector<RECT> screensInHost(HWND host, const std::vector<DisplayRect>& screens);

// Where the video window goes in `host` for the primary monitor alone.
RECT wallpaperVideoBounds(HWND host);
