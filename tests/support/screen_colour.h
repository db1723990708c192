#pragma once
// Colours read from the screen, and whether two are alike (video decoding and scaling
// shift a solid colour a little).

#include <windows.h>

struct Rgb {
    int red;
    int green;
    int blue;
};

Rgb screenPixel(int x, int y);
// The primary screen's centre: clear of the stand-in desktop's icons, which sit at its left.
Rgb screenCentrePixel();
bool isNear(const Rgb& pixel, const Rgb& expected, int tolerance = 48);
// The pixel at fractions (fx, fy) of the window's rectangle on the screen.
Rgb windowPixel(HWND window, double fx, double fy);
