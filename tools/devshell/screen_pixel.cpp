/*
 * Reads single screen pixels in answer to a registered message, and creates the message-only
 * window that gives these answers without a desktop.
 */
#include "screen_pixel.h"

LRESULT readScreenPixel(WPARAM x, LPARAM y) {
    HDC screen = ::GetDC(nullptr);
    if (!screen) return 0;
    // The casts bring back the sign: a coordinate of -5 arrives in the unsigned WPARAM as a huge
    // number.
    const COLORREF pixel =
        ::GetPixel(screen, static_cast<int>(static_cast<INT_PTR>(x)), static_cast<int>(y));
    ::ReleaseDC(nullptr, screen);
    // The added bit tells black, 0x01000000, from a failed read, 0.
    return pixel == CLR_INVALID ? 0 : static_cast<LRESULT>(pixel) | kScreenPixelRead;
}

namespace {

LRESULT CALLBACK screenReaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == screenPixelMessage()) return readScreenPixel(wParam, lParam);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool createScreenReaderWindow(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = screenReaderProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kScreenReaderClass;
    if (!::RegisterClassW(&windowClass)) return false;
    // Kept for the life of the process, which ends with its caller.
    return ::CreateWindowExW(0, kScreenReaderClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr) !=
           nullptr;
}
