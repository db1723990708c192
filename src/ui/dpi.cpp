/*
 * Finds the DPI of a window or of the system, using the newer user32 functions where they exist.
 * windowDpi falls back to systemDpi, which falls back to the screen DC and then to 96, so callers
 * get a positive value to scale with.
 */
#include "ui/dpi.h"

namespace {

template <typename Fn>
Fn user32Function(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

int systemDpi() {
    // GetDpiForSystem needs Windows 10 1607; the screen DC answers everywhere.
    using GetDpiForSystemFn = UINT(WINAPI*)();
    static const auto getDpiForSystem = user32Function<GetDpiForSystemFn>("GetDpiForSystem");
    if (getDpiForSystem) return static_cast<int>(getDpiForSystem());
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : kDesignDpi;
    if (screen) ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

int windowDpi(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Looked up once, on the first call; null where user32 lacks the function.
    static const auto getDpiForWindow = user32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        const UINT dpi = getDpiForWindow(window);
        // Zero means the handle is not a valid window.
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return systemDpi();
}
