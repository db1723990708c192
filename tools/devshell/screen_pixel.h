#pragma once
// A pixel of the screen read for the tests in devshell's process. Under Wine a program's
// screen read holds Xlib's lock of the process's display while it waits for its reply;
// when another thread of that process reads an X error meanwhile (Direct3D's command
// thread, presenting into a window that X has no drawable for, such as a wallpaper window
// inside devshell's), each waits for the other for good (docs/wine.md). Read here, in a
// process that draws nothing of the kind, the test's look cannot meet the program's.

#include <windows.h>

// The message that asks devshell's Progman for the colour at (wParam, lParam), screen
// coordinates as signed numbers. The answer is the COLORREF with kScreenPixelRead set, or
// 0 when the point could not be read (as from a window that does not know the message).
// The tests ask it too (tests/support/screen_colour.cpp).
inline UINT screenPixelMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"DevShellScreenPixel");
    return message;
}
inline constexpr LRESULT kScreenPixelRead = 0x01000000;

// devshell's answer.
LRESULT readScreenPixel(WPARAM x, LPARAM y);

// `devshell --screen-reader` makes no desktop, only a message-only window of this class
// that gives the same answers: for tests that read the screen beside their own Direct3D
// with no devshell running.
inline constexpr wchar_t kScreenReaderClass[] = L"DevShellScreenReader";
bool createScreenReaderWindow(HINSTANCE instance);
