#pragma once

class ControlPanel;
class MainWindow;

// Creates the engine's window in the shell's wallpaper host and opens the first video of
// the library, or shows MainWindow when the library is empty; then creates the control
// panel and gives the engine and the panel's slider the stored volume.
void startWallpaper(MainWindow& mainWindow, ControlPanel& controlPanel);
