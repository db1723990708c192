/*
 * Looks up windows for the end-to-end tests and puts them into words for failure messages, with
 * nothing cached between calls. The search for video windows covers the top-level windows and
 * their descendants; the lookup by owner and the failure text both work from its list. The shell
 * check goes by the class of a window's root, so a window nested inside the shell counts too.
 */
#include "e2e/desktop_windows.h"

#include <cwchar>

namespace {

BOOL CALLBACK collectVideoWindow(HWND window, LPARAM out) {
    wchar_t className[64]{};
    ::GetClassNameW(window, className, 64);
    if (std::wstring(className) == kVideoWindowClass) reinterpret_cast<std::vector<HWND>*>(out)->push_back(window);
    return TRUE;
}

// EnumWindows passes top-level windows only, so each is tested itself before EnumChildWindows goes
// through its descendants at every depth.
BOOL CALLBACK collectVideoWindowsOf(HWND top, LPARAM out) {
    collectVideoWindow(top, out);
    ::EnumChildWindows(top, collectVideoWindow, out);
    return TRUE;
}

}  // namespace

HWND ownedWorker(HWND progman) {
    for (HWND w = ::FindWindowExW(nullptr, nullptr, L"WorkerW", nullptr); w;
         w = ::FindWindowExW(nullptr, w, L"WorkerW", nullptr)) {
        // For a top-level popup GetParent returns the owner, which tells Progman's worker from
        // other WorkerW windows.
        if (::GetParent(w) == progman) return w;
    }
    return nullptr;
}

HWND expectedHost(const std::wstring& layout, HWND progman) {
    if (layout == L"win10") return ownedWorker(progman);
    return progman;  // Windows 7: Progman itself; 24H2: Progman, beside its child worker
}

std::vector<HWND> videoWindows() {
    std::vector<HWND> found;
    ::EnumWindows(collectVideoWindowsOf, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND ownedVideoWindow(HWND owner) {
    for (HWND video : videoWindows()) {
        if (::GetWindow(video, GW_OWNER) == owner) return video;
    }
    return nullptr;
}

std::string videoWindowsFound() {
    std::string text;
    for (HWND video : videoWindows()) {
        wchar_t parentClass[64]{};
        ::GetClassNameW(::GetParent(video), parentClass, 64);
        const std::wstring name = ::GetParent(video) ? parentClass : L"(top level)";
        text += "in " + std::string(name.begin(), name.end()) + (::IsWindowVisible(video) ? "" : " hidden") + "; ";
    }
    return text.empty() ? "none" : text;
}

bool isShellWindow(HWND window) {
    const std::string name = classNameOf(::GetAncestor(window, GA_ROOT));
    return name == "Progman" || name == "WorkerW" || name == "SHELLDLL_DefView";
}

std::string classNameOf(HWND window) {
    if (!window) return "(none)";
    wchar_t name[64]{};
    ::GetClassNameW(window, name, 64);
    return std::string(name, name + wcslen(name));
}

HWND shellWindowAbove(HWND window) {
    // GW_HWNDPREV steps towards the top of the Z order, so the nearest shell window above is
    // returned.
    for (HWND above = ::GetWindow(window, GW_HWNDPREV); above; above = ::GetWindow(above, GW_HWNDPREV)) {
        if (isShellWindow(above)) return above;
    }
    return nullptr;
}

// The rectangle is mapped as two corner points; without a parent it stays in screen coordinates.
RECT boundsInParent(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
