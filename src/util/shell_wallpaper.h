#pragma once
// The Windows shell's desktop windows as every program that draws the wallpaper meets
// them: Progman, the wallpaper worker behind the desktop icons, and asking the shell to
// paint the user's own wallpaper again. The program does it at its exit, its watchdog
// when the program ended without it.

#include <windows.h>

// The shell's program manager ("Progman", "Program Manager"); 0 if none.
HWND findProgman();

// The shell's wallpaper worker: the first top-level "WorkerW" (in Z order) whose
// parent is Progman, after asking Progman (message 0x052C) to create it. 0 if none.
HWND findWallpaperWorker();

// From Windows 11 24H2 on, the icon view and the wallpaper worker are children of
// Progman instead of top-level windows. Returns that worker, or 0 for other layouts.
HWND childWallpaperWorker(HWND progman);

// Hides the worker and shows it again, so that the shell repaints its own wallpaper. The
// worker is not activated: the focus stays where it was.
void refreshWallpaperWorker();

// Once the wallpaper is gone: asks the shell to paint the user's own wallpaper again
// (set anew to the picture it has now, which every layout honours, Windows 11 24H2's
// included) and refreshes the worker.
void restoreShellWallpaper();
