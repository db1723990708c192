#include "util/shell_wallpaper.h"

#include "util/trace.h"
#include "util/window_enum.h"

#include <vector>

namespace {

// Asks Progman to create the worker windows behind the desktop icons.
constexpr UINT kSpawnWorkerMessage = 0x052C;
constexpr UINT kSpawnTimeoutMs = 1000;

// The worker that refreshWallpaperWorker hides and shows: the top-level one, or in the
// 24H2 layout Progman's child worker.
HWND workerToRefresh() {
    const HWND worker = findWallpaperWorker();
    return worker ? worker : childWallpaperWorker(findProgman());
}

}  // namespace

HWND findProgman() { return ::FindWindowExA(nullptr, nullptr, "Progman", "Program Manager"); }

HWND childWallpaperWorker(HWND progman) {
    return progman ? ::FindWindowExA(progman, nullptr, "WorkerW", nullptr) : nullptr;
}

HWND findWallpaperWorker() {
    ::SendMessageTimeoutA(findProgman(), kSpawnWorkerMessage, 0, 0, SMTO_NORMAL, kSpawnTimeoutMs, nullptr);
    std::vector<TopWindowRecord> windows;
    listTopLevelWindows(windows);
    for (const TopWindowRecord& record : windows) {
        if (record.className == "WorkerW" && ::GetParent(record.window) == findProgman()) return record.window;
    }
    return nullptr;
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
