#pragma once
// The program's own window frame for borderless windows: a title bar drawn in the
// client area (icon, title, close box) that moves the window, and resize edges.
// Sizes are in pixels at 96 DPI.

#include <windows.h>

#include <string>

class SkinnedFrame {
public:
    static constexpr int kTitleBarHeight = 30;

    // What lies under a point given in client coordinates, as WM_NCHITTEST answers it.
    static LRESULT hitTest(HWND window, POINT client, bool resizable);
    static bool isOnCloseBox(HWND window, POINT client);
    static RECT titleBar(HWND window);

    static void paintTitleBar(HWND window, HDC dc, const std::wstring& title);
};
