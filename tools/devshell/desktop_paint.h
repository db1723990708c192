#pragma once
// What devshell's windows show: a plain gradient for the static wallpaper, and a few
// fake desktop icons. The icons cover only their own small areas, so a video playing
// in a window behind them stays visible around them.

#include "util/unique_handle.h"

void paintWallpaper(HWND window, HDC dc, COLORREF top, COLORREF bottom);

void paintFakeIcons(HDC dc);

// The area of the fake icons in client coordinates of a window at the screen's origin;
// a new region for every window that is clipped to it (SetWindowRgn takes ownership).
UniqueRegion fakeIconsRegion();
