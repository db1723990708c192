#pragma once
// The program's three system-wide hotkeys, all Ctrl+Alt and all on MainWindow:
// Insert shows or hides MainWindow, F10 plays or pauses the wallpaper, End exits.

#include <windows.h>

enum ProgramHotkey : int {
    kShowHideHotkey = 1,
    kPlayPauseHotkey = 2,
    kExitHotkey = 3,
};

// Registers the three, in the order of their ids. A combination that another program
// holds is left out (the trace says so); the others work.
void registerProgramHotkeys(HWND mainWindow);

// The handler of all three: acts on the hotkey id (wParam) of a WM_HOTKEY that reached
// MainWindow (`window`); other ids do nothing. Insert presses waiting in the queue right
// behind the one handled are taken with it: an even number of them changes nothing.
LRESULT CALLBACK onHotkey(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
