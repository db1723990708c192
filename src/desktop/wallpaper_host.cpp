#include "desktop/wallpaper_host.h"

#include "desktop/os_version.h"
#include "desktop/window_enum.h"
#include "util/trace.h"

#include <vector>

namespace {

// Asks Progman to create the worker windows behind the desktop icons.
constexpr UINT kSpawnWorkerMessage = 0x052C;
constexpr UINT kSpawnTimeoutMs = 1000;

HWND findProgman() { return ::FindWindowExA(nullptr, nullptr, "Progman", "Program Manager"); }

// From Windows 11 24H2 on, the icon view and the wallpaper worker are children of
// Progman instead of top-level windows. Returns that worker, or 0 for other layouts.
HWND childWallpaperWorker(HWND progman) {
    return progman ? ::FindWindowExA(progman, nullptr, "WorkerW", nullptr) : nullptr;
}

// The worker that refreshWallpaperWorker hides and shows: the top-level one, or in the
// 24H2 layout Progman's child worker.
HWND workerToRefresh() {
    const HWND worker = findWallpaperWorker();
    return worker ? worker : childWallpaperWorker(findProgman());
}

}  // namespace

HWND findWallpaperWorker() {
    ::SendMessageTimeoutA(findProgman(), kSpawnWorkerMessage, 0, 0, SMTO_NORMAL, kSpawnTimeoutMs, nullptr);
    std::vector<TopWindowRecord> windows;
    listTopLevelWindows(windows);
    for (const TopWindowRecord& record : windows) {
        if (record.className == "WorkerW" && ::GetParent(record.window) == findProgman()) return record.window;
    }
    return nullptr;
}

WallpaperHost prepareWallpaperHost() {
    WallpaperHost host;
    const HWND progman = findProgman();
    if (osVersionText(nullptr, nullptr) == "Windows 7") {
        // Windows 7 draws the wallpaper in Progman itself: the worker would cover it.
        if (const HWND worker = findWallpaperWorker()) ::PostMessageA(worker, WM_CLOSE, 0, 0);
        host.layout = DesktopLayout::windows7;
        host.window = progman;
        return host;
    }
    host.window = findWallpaperWorker();
    if (!host.window && childWallpaperWorker(progman)) {
        host.layout = DesktopLayout::progmanChildWorker;
        host.window = progman;
        host.iconView = ::FindWindowExA(progman, nullptr, "SHELLDLL_DefView", nullptr);
    }
    return host;
}

void finishWallpaperAttach(HWND videoWindow, const WallpaperHost& host) {
    if (host.layout == DesktopLayout::windows7) return;
    if (host.layout == DesktopLayout::progmanChildWorker) {
        // The shell of 24H2 composes Progman's children only when they are layered
        // windows; fully opaque, the video shows as it is.
        ::SetWindowLongPtrW(videoWindow, GWL_EXSTYLE, ::GetWindowLongPtrW(videoWindow, GWL_EXSTYLE) | WS_EX_LAYERED);
        if (!::SetLayeredWindowAttributes(videoWindow, 0, 255, LWA_ALPHA)) {
            traceLastError(L"making the video window a layered window");
        }
        // Between the icon view and the static wallpaper: behind the icons, in front of
        // the picture the shell paints.
        ::SetWindowPos(videoWindow, host.iconView ? host.iconView : HWND_TOP, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    refreshWallpaperWorker();
}

void refreshWallpaperWorker() {
    ::ShowWindow(workerToRefresh(), SW_HIDE);
    // Shown where it was, without activating it: an active worker would take the focus
    // from the user's window and rise above every other window.
    ::ShowWindow(workerToRefresh(), SW_SHOWNA);
}

void restoreShellWallpaper() {
    // The path as the system keeps it; an empty one (no picture, a plain colour) is set
    // again as it is. Written back to the profile unchanged, so that the change is
    // announced to every window (Wine announces only changes that are saved).
    wchar_t path[MAX_PATH + 1]{};
    if (!::SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, path, 0)) {
        traceLastError(L"reading the desktop wallpaper's path");
    } else if (!::SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)) {
        traceLastError(L"asking the shell to paint its wallpaper again");
    }
    refreshWallpaperWorker();
}
