#pragma once
// What the look at the screen asks of a video window, posted to the window's own thread,
// which carries it out (media_video_window.cpp): the drawing side never touches the
// window's parent or life itself.

#include <windows.h>

inline constexpr UINT kOtherLayeringMessage = WM_APP + 4;
inline constexpr UINT kFreshWindowMessage = WM_APP + 5;

// Any thread: the window, a layered child, is re-parented on its own thread with the
// layered style the other way round: made a layered top-level window first, and then
// put back into its parent where it was (the shell of Windows 11 24H2 composes its
// children by rules that public notes disagree on).
void requestOtherLayering(HWND window);

// Any thread: the window is to be made anew in its place, on its own thread (its
// listener does it): nothing drawn through GDI shows in a window a swap chain has
// presented to, with the flip model on Windows and in child windows under Wine.
void requestFreshWindow(HWND window);
