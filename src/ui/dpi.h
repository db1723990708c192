#pragma once
// Window geometry is designed in pixels at 96 DPI and scaled by the DPI of the window
// (per-monitor aware) or, before a window exists, of the primary monitor.

#include <windows.h>

inline constexpr int kDesignDpi = 96;

int windowDpi(HWND window);
int systemDpi();

inline int scaleToDpi(int designPixels, int dpi) { return MulDiv(designPixels, dpi, kDesignDpi); }
