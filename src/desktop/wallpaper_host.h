#pragma once
// The wallpaper's place inside the shell's desktop windows: the window behind the
// desktop icons that the engine's video window goes into, found the way each Windows
// generation lays out its desktop.

#include "util/shell_wallpaper.h"

#include <windows.h>

enum class DesktopLayout {
    windows7,           // the wallpaper is drawn by Progman itself
    separateWorker,     // Windows 8 to 11 23H2: a top-level WorkerW behind the icons' one
    progmanChildWorker, // Windows 11 24H2: icon view and wallpaper worker inside Progman
};

struct WallpaperHost {
    DesktopLayout layout = DesktopLayout::separateWorker;
    HWND window = nullptr;    // the parent of the video window; 0 when the shell has none
    HWND iconView = nullptr;  // progmanChildWorker: the video goes right behind this sibling
};

// Reads the Windows version, prepares the shell's windows for a wallpaper of ours
// (Windows 7: its worker would cover Progman's picture and is closed) and finds the host.
WallpaperHost prepareWallpaperHost();

// Finishes the attach once the video window exists in the host: its place in the Z
// order, and a repaint of the shell's worker.
void finishWallpaperAttach(HWND videoWindow, const WallpaperHost& host);
