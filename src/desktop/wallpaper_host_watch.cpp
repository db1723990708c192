/*
 * Keeps the wallpaper attached to the shell's desktop while the shell starts, restarts or
 * rearranges its windows. A search, repeated by timer for a limited time, finds the host, reports
 * it and starts a periodic check; when the check finds the host gone, the state is cleared and the
 * search begins again. A hidden window hears of shell starts, display changes, resume and unlock,
 * which prompt the same steps sooner or revive a search that has given up. Placement goes through
 * keepPlacement, which acts only on a difference.
 */
#include "desktop/wallpaper_host_watch.h"

#include "desktop/wallpaper_screens.h"
#include "util/trace.h"
#include "util/window_class.h"

#include <wtsapi32.h>

#include <algorithm>

namespace {

constexpr wchar_t kClassName[] = L"ZephyrDeskShellWatch";

// Passing 2 points converts both corners of the rectangle at once. With a host whose client area
// starts at screen x -1920, a window at screen x 0 gets left 1920, the same coordinates as
// WallpaperScreens::inHost.
RECT boundsInParent(HWND window, HWND parent) {
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The four-iterator std::equal also compares the lengths, so a monitor added or removed counts as
// a difference.
bool sameScreens(const WallpaperScreens& a, const WallpaperScreens& b) {
    return a.monitors == b.monitors &&
           std::equal(a.inHost.begin(), a.inHost.end(), b.inHost.begin(), b.inHost.end(), sameRect);
}

}  // namespace

// Windows gives the same number to each program that registers this name, which is how the shell's
// broadcast is recognised.
UINT WallpaperHostWatch::taskbarCreatedMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

// This body runs before the members are destroyed, so the window still exists when it is
// unregistered.
WallpaperHostWatch::~WallpaperHostWatch() {
    if (sessionRegistered_) ::WTSUnRegisterSessionNotification(window_.get());
}

// The window is top-level, not message-only, because TaskbarCreated and WM_DISPLAYCHANGE are
// broadcasts, which message-only windows do not receive.
bool WallpaperHostWatch::start() {
    WNDCLASSEXW windowClass{};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.lpszClassName = kClassName;
    if (registerWindowClass(windowClass)) {
        // Hidden for good: it only listens.
        window_.reset(::CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                        ::GetModuleHandleW(nullptr), this));
    }
    if (!window_) {
        traceLastError(L"creating the shell watch window");
    } else if (!::ChangeWindowMessageFilterEx(window_.get(), taskbarCreatedMessage(), MSGFLT_ALLOW, nullptr)) {
        // The program runs elevated, and Windows drops messages from the shell's lower
        // integrity level unless they are let through.
        traceLastError(L"letting the shell's TaskbarCreated message through");
    }
    if (window_) {
        sessionRegistered_ = ::WTSRegisterSessionNotification(window_.get(), NOTIFY_FOR_THIS_SESSION) != FALSE;
        if (!sessionRegistered_) traceLastError(L"registering the shell watch for session changes");
    }
    // Without the window the search and the checks still run; only the shell's
    // announcements and display changes go unheard.
    beginSearch();
    return window_.get() != nullptr;
}

LRESULT CALLBACK WallpaperHostWatch::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The object passed to CreateWindowExW. Messages that come before this one or after
        // WM_NCDESTROY find no pointer and get the default handling.
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    } else if (auto* watch = reinterpret_cast<WallpaperHostWatch*>(::GetWindowLongPtrW(window, GWLP_USERDATA))) {
        if (message == taskbarCreatedMessage()) {
            watch->onShellStarted();
            return 0;
        }
        if (message == WM_DISPLAYCHANGE) {
            watch->followDisplayChange();
            return 0;
        }
        // One wake can send both events, so onSystemBack must stand being called twice in a row.
        const bool resumed =
            message == WM_POWERBROADCAST && (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND);
        const bool unlocked = message == WM_WTSSESSION_CHANGE && wParam == WTS_SESSION_UNLOCK;
        if (resumed || unlocked) {
            watch->onSystemBack();
            return message == WM_POWERBROADCAST ? TRUE : 0;
        }
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void WallpaperHostWatch::beginSearch() {
    searchStartedAt_ = ::GetTickCount64();
    if (search()) return;
    traceNote(L"no wallpaper host yet: searching again while the shell starts");
    // The callback returns true to be called again and false to stop. After giving up, only a
    // shell start, a resume or an unlock begins a new search.
    searchTimer_.start(timing_.retryIntervalMs, [this] {
        if (search()) return false;
        if (::GetTickCount64() - searchStartedAt_ < timing_.retryForMs) return true;
        traceNote(L"still no wallpaper host: waiting for the shell to start");
        return false;
    });
}

bool WallpaperHostWatch::search() {
    if (hasHost()) return true;
    // Set while the shell is being asked, so that onShellStarted and onSystemBack, if reached
    // during the wait, do not start a second search inside this one.
    searching_ = true;
    const WallpaperHost host = prepareWallpaperHost();
    searching_ = false;
    if (!host.window) return false;
    host_ = host;
    placed_ = onHostFound ? onHostFound(host_) : nullptr;
    // Emptied so that keepPlacement sees a difference and places the window even if its bounds
    // already match.
    placedScreens_ = WallpaperScreens{};
    keepPlacement();
    checkTimer_.start(timing_.checkIntervalMs, [this] {
        checkHost();
        // checkHost may lose the host and find a new one at once. Then true keeps the check going
        // for the new host; otherwise it ends here.
        return hasHost();
    });
    return true;
}

// The placed window can be replaced by another during playback; a null answer from placedNow keeps
// the last one known.
void WallpaperHostWatch::followPlacedWindow() {
    if (!placed_ || !placedNow) return;
    if (const HWND now = placedNow()) placed_ = now;
}

// A living host is not enough: the placed window must still exist and still be its child. With no
// placed window, the host alone decides.
bool WallpaperHostWatch::hostAlive() {
    followPlacedWindow();
    if (!::IsWindow(host_.window)) return false;
    return !placed_ || (::IsWindow(placed_) && ::GetParent(placed_) == host_.window);
}

void WallpaperHostWatch::checkHost() {
    if (!hasHost()) return;
    if (!hostAlive()) {
        loseHost();
        return;
    }
    // The shell stretches its windows over the monitors some time after it announces a
    // display change, so the placement is also checked here.
    keepPlacement();
}

// The state is cleared before beginSearch, because search returns at once while a host is still
// set.
void WallpaperHostWatch::loseHost() {
    traceNote(L"the wallpaper host is gone: the shell restarted or ended");
    checkTimer_.stop();
    displayFollowTimer_.stop();
    host_ = WallpaperHost{};
    placed_ = nullptr;
    placedScreens_ = WallpaperScreens{};
    if (onHostLost) onHostLost();
    beginSearch();
}

void WallpaperHostWatch::onShellStarted() {
    // Sent messages reach this window while a search waits on the shell; that search and
    // its retries go on.
    if (searching_) return;
    if (hasHost()) {
        // A taskbar alone can be made again while the desktop windows stay.
        if (!hostAlive()) loseHost();
        return;
    }
    searchTimer_.stop();
    beginSearch();
}

void WallpaperHostWatch::onSystemBack() {
    if (searching_) return;
    if (hasHost()) {
        checkHost();
        // Asked again because checkHost may just have lost the host.
        if (hasHost() && onDisplayNews) onDisplayNews();
        return;
    }
    // Still searching, or given up: the shell may have come back meanwhile.
    searchTimer_.stop();
    beginSearch();
}

void WallpaperHostWatch::setAllMonitors(bool allMonitors) {
    allMonitors_ = allMonitors;
    keepPlacement();
}

void WallpaperHostWatch::followDisplayChange() {
    keepPlacement();
    if (hasHost() && onDisplayNews) onDisplayNews();
    // Renewed at each change and read by the running timer, so a burst of changes prolongs one
    // follow-up period, which ends displayFollowForMs after the last of them.
    displayChangedAt_ = ::GetTickCount64();
    if (displayFollowTimer_.running()) return;
    displayFollowTimer_.start(timing_.displayFollowIntervalMs, [this] {
        keepPlacement();
        return ::GetTickCount64() - displayChangedAt_ < timing_.displayFollowForMs;
    });
}

void WallpaperHostWatch::keepPlacement() {
    // hostAlive also brings placed_ up to date, so the bounds below are those of the current
    // window.
    if (!hasHost() || !placed_ || !hostAlive()) return;
    WallpaperScreens screens;
    screens.monitors = currentWallpaperScreens(allMonitors_);
    screens.inHost = screensInHost(host_.window, screens.monitors);
    // Needs at least one monitor, the primary first: front() of an empty list is undefined.
    const RECT& primary = screens.inHost.front();
    // Comparing the real bounds as well catches a window that was moved or stretched while the
    // monitors stayed the same.
    if (sameScreens(screens, placedScreens_) && sameRect(boundsInParent(placed_, host_.window), primary)) return;
    placedScreens_ = screens;
    // The receiver takes over the whole placement. If it leaves the placed window off the primary
    // rectangle, the next check calls it again. Without a receiver only the primary monitor is
    // covered, whatever allMonitors_ says.
    if (onScreensChanged) {
        onScreensChanged(screens);
        return;
    }
    if (!::SetWindowPos(placed_, nullptr, primary.left, primary.top, primary.right - primary.left,
                        primary.bottom - primary.top, SWP_NOZORDER | SWP_NOACTIVATE)) {
        traceLastError(L"moving the wallpaper onto the primary monitor");
    }
}
