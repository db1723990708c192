#include "util/window_cover_facts.h"

#include <dwmapi.h>

#include <cwchar>

namespace {

ScreenRect toScreenRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Layered windows let the desktop through unless they are wholly opaque; per-pixel
// layered windows (whose attributes cannot be read) are taken as see-through.
bool isSeeThrough(HWND window) {
    const LONG_PTR extended = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (extended & WS_EX_TRANSPARENT) return true;
    if (!(extended & WS_EX_LAYERED)) return false;
    BYTE alpha = 255;
    DWORD flags = 0;
    if (!::GetLayeredWindowAttributes(window, nullptr, &alpha, &flags)) return true;
    return (flags & LWA_COLORKEY) || ((flags & LWA_ALPHA) && alpha < 255);
}

}  // namespace

OtherWindow windowCoverFacts(HWND window) {
    OtherWindow facts;
    RECT frame{};
    // Windows 7 knows neither attribute; the window rectangle serves there.
    if (FAILED(::DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof(frame)))) {
        ::GetWindowRect(window, &frame);
    }
    facts.bounds = toScreenRect(frame);
    facts.visible = ::IsWindowVisible(window) != FALSE;
    facts.minimized = ::IsIconic(window) != FALSE;
    DWORD cloaked = 0;
    facts.cloaked = SUCCEEDED(::DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof(cloaked))) && cloaked;
    facts.seeThrough = isSeeThrough(window);
    return facts;
}

bool isShellDesktopWindow(HWND window) {
    wchar_t name[16]{};
    ::GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return std::wcscmp(name, L"Progman") == 0 || std::wcscmp(name, L"WorkerW") == 0;
}

std::vector<OtherWindow> windowsAbove(HWND window) {
    std::vector<OtherWindow> above;
    const HWND top = ::GetAncestor(window, GA_ROOT);
    if (!top) return above;
    for (HWND other = ::GetWindow(top, GW_HWNDPREV); other; other = ::GetWindow(other, GW_HWNDPREV)) {
        if (::IsWindowVisible(other) && !isShellDesktopWindow(other)) above.push_back(windowCoverFacts(other));
    }
    return above;
}
