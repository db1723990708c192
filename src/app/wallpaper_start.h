#pragma once

class MainWindow;

// Creates the engine's window in the shell's wallpaper host and opens the first video of
// the library, or shows MainWindow when the library is empty.
void startWallpaper(MainWindow& mainWindow);
