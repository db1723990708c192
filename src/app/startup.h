#pragma once

class MainWindow;

// The visible start-up, run by MainWindow's creation: autostart entry, library,
// wallpaper, control panel and hotkeys.
void runStartup(MainWindow& mainWindow);
