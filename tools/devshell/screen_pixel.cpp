#include "screen_pixel.h"

LRESULT readScreenPixel(WPARAM x, LPARAM y) {
    HDC screen = ::GetDC(nullptr);
    if (!screen) return 0;
    const COLORREF pixel =
        ::GetPixel(screen, static_cast<int>(static_cast<INT_PTR>(x)), static_cast<int>(y));
    ::ReleaseDC(nullptr, screen);
    return pixel == CLR_INVALID ? 0 : static_cast<LRESULT>(pixel) | kScreenPixelRead;
}
