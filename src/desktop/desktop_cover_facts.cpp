/*
 * Gathers the window and shell facts by querying the system afresh on each call. The enumeration
 * passes each top-level window to a callback, which drops those that can never be covers and
 * appends the facts of the rest to the caller's vector. Failed queries fall back to values that
 * let the remaining facts decide.
 */
#include "desktop/desktop_cover_facts.h"

#include <dwmapi.h>
#include <shellapi.h>

#include <cwchar>

namespace {

// Carries the callback's context through EnumWindows' single LPARAM. The vector is borrowed and
// must outlive the enumeration, which is synchronous.
struct Collection {
    DWORD ownProcessId;
    std::vector<OtherWindow>* windows;
};

bool isShellDesktopWindow(HWND window) {
    // Longer class names are cut to 15 characters, which still cannot equal either name; a failed
    // call leaves the buffer empty and matches neither.
    wchar_t name[16]{};
    ::GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return std::wcscmp(name, L"Progman") == 0 || std::wcscmp(name, L"WorkerW") == 0;
}

BOOL CALLBACK collect(HWND window, LPARAM parameter) {
    const auto& collection = *reinterpret_cast<const Collection*>(parameter);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    // Skipped windows also return TRUE, because FALSE would end the enumeration and lose the
    // windows behind.
    if (processId == collection.ownProcessId || !::IsWindowVisible(window) || isShellDesktopWindow(window)) {
        return TRUE;
    }
    collection.windows->push_back(windowCoverFacts(window));
    return TRUE;
}

ScreenRect toScreenRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Layered windows let the desktop through unless they are wholly opaque; per-pixel
// layered windows (whose attributes cannot be read) are taken as see-through.
bool isSeeThrough(HWND window) {
    const LONG_PTR extended = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (extended & WS_EX_TRANSPARENT) return true;
    if (!(extended & WS_EX_LAYERED)) return false;
    // Alpha counts only when LWA_ALPHA is set. A window with alpha 255 and no colour key is opaque
    // and can cover; alpha 254 already makes it see-through.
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
    // The attribute is a set of reason bits, any of which means cloaked; where it cannot be read,
    // the window counts as not cloaked.
    facts.cloaked = SUCCEEDED(::DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof(cloaked))) && cloaked;
    facts.seeThrough = isSeeThrough(window);
    return facts;
}

std::vector<OtherWindow> otherProgramWindows(DWORD ownProcessId) {
    std::vector<OtherWindow> windows;
    Collection collection{ownProcessId, &windows};
    ::EnumWindows(collect, reinterpret_cast<LPARAM>(&collection));
    return windows;
}

ShellNotificationState shellNotificationState() {
    QUERY_USER_NOTIFICATION_STATE state = QUNS_ACCEPTS_NOTIFICATIONS;
    // Without an answer from the shell, the state is taken as normal, so that the windows alone
    // decide.
    if (FAILED(::SHQueryUserNotificationState(&state))) return ShellNotificationState::normal;
    switch (state) {
    case QUNS_BUSY:
        return ShellNotificationState::fullScreenApp;
    case QUNS_RUNNING_D3D_FULL_SCREEN:
        return ShellNotificationState::direct3dFullScreen;
    case QUNS_PRESENTATION_MODE:
        return ShellNotificationState::presentationMode;
    default:
        return ShellNotificationState::normal;
    }
}
