#include "desktop/wallpaper.h"

#include "app/globals.h"
#include "app/main_window.h"
#include "desktop/os_version.h"
#include "desktop/window_enum.h"
#include "playback/playback_controller.h"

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

void createEngineWindow(HWND host) {
    globals().player.create(host, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), 0,
                            reinterpret_cast<INT_PTR>(&onEngineStateChanged));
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

void refreshWallpaperWorker() {
    ::ShowWindow(workerToRefresh(), SW_HIDE);
    ::ShowWindow(workerToRefresh(), SW_SHOWNORMAL);
}

void startWallpaper(MainWindow& mainWindow) {
    if (osVersionText(nullptr, nullptr) == "Windows 7") {
        // Windows 7 draws the wallpaper in Progman itself: the worker would cover it.
        if (const HWND worker = findWallpaperWorker()) ::PostMessageA(worker, WM_CLOSE, 0, 0);
        createEngineWindow(findProgman());
    } else {
        HWND host = findWallpaperWorker();
        const HWND progman = findProgman();
        const HWND childWorker = host ? nullptr : childWallpaperWorker(progman);
        if (childWorker) host = progman;
        createEngineWindow(host);
        if (childWorker) {
            // Between the icon view and the static wallpaper: behind the icons, in front
            // of the picture the shell paints.
            const HWND icons = ::FindWindowExA(progman, nullptr, "SHELLDLL_DefView", nullptr);
            ::SetWindowPos(globals().player.getWindow(), icons ? icons : HWND_TOP, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        refreshWallpaperWorker();
    }

    if (!globals().videoPaths.empty()) {
        playVideoAt(1);
    } else {
        mainWindow.setVisible(true);
    }
}
