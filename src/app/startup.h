#pragma once

class ControlPanel;
class MainWindow;

// Connects MainWindow, the control panel and the subsystems: what their menu, tiles and
// buttons and the playback controller ask for, and the start-up that MainWindow's
// creation runs (autostart entry, library tiles, wallpaper, control panel, hotkeys).
// Call before MainWindow is created.
void connectProgram(MainWindow& mainWindow, ControlPanel& controlPanel);
