#pragma once
// The wallpaper: the engine's video window placed inside the shell's desktop windows,
// behind the icons, where the wallpaper picture would be.

#include <windows.h>

class MainWindow;

// The shell's wallpaper worker: the first top-level "WorkerW" (in Z order) whose
// parent is Progman, after asking Progman (message 0x052C) to create it. 0 if none.
HWND findWallpaperWorker();

// Hides the worker and shows it again, so that the shell repaints its own wallpaper.
void refreshWallpaperWorker();

// Creates the engine's window in the host that the desktop layout calls for, opens the
// first video of the library, or shows MainWindow when the library is empty.
void startWallpaper(MainWindow& mainWindow);
