#pragma once
// The control panel's creation handler and its window procedure: the panel is placed in
// its corner, registered as a shell hook window, and its window procedure is replaced
// by panelWindowProc, which hands every message on to the former one
// (globals().panelPrevWndProc). panelWindowProc hides the volume box when the shell
// reports that another top-level window was activated, and places the panel again when
// the display's resolution or DPI or the work area changes.

#include <windows.h>

// Call once, from the panel's creation, with the panel's volume box.
void onControlPanelCreated(HWND panel, HWND volumeBox);

LRESULT CALLBACK panelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The registered message ("SHELLHOOK") by which the shell notifies hook windows.
UINT shellHookMessage();
