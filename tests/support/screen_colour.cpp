/*
 * Reads colours through the device context of the whole screen, so a pixel is whatever is on show
 * there, even another window lying on top. The other readers only work out a point and pass it to
 * screenPixel.
 */
#include "support/screen_colour.h"

#include <cstdlib>

Rgb screenPixel(int x, int y) {
    HDC screen = ::GetDC(nullptr);
    const COLORREF color = ::GetPixel(screen, x, y);
    ::ReleaseDC(nullptr, screen);
    return {GetRValue(color), GetGValue(color), GetBValue(color)};
}

Rgb screenCentrePixel() { return screenPixel(::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2); }

bool isNear(const Rgb& pixel, const Rgb& expected, int tolerance) {
    return std::abs(pixel.red - expected.red) <= tolerance && std::abs(pixel.green - expected.green) <= tolerance &&
           std::abs(pixel.blue - expected.blue) <= tolerance;
}

Rgb windowPixel(HWND window, double fx, double fy) {
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    // The -1 keeps fraction 1.0 inside the window: edges 100 and 300 give 100 + 199 = 299.
    const int x = bounds.left + static_cast<int>(fx * (bounds.right - bounds.left - 1));
    const int y = bounds.top + static_cast<int>(fy * (bounds.bottom - bounds.top - 1));
    return screenPixel(x, y);
}
