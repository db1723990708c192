#pragma once

class MainWindow;

// Creates the engine's window in the shell's wallpaper host and opens the first video of
// the library. With an empty library it first shows MainWindow and runs the add-video
// command.
void startWallpaper(MainWindow& mainWindow);
