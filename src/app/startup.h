#pragma once

class MainWindow;

// Connects MainWindow and the subsystems: what its menu, its tiles and the playback
// controller ask for, and the start-up that its creation runs (autostart entry,
// library tiles, wallpaper, hotkeys). Call before MainWindow is created.
void connectProgram(MainWindow& mainWindow);
