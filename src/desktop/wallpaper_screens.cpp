/*
 * Reads the monitor layout from Windows and turns it into rectangles for the wallpaper's video
 * windows. The monitor list goes through wallpaperScreens, which picks the screens, and
 * screensInHost then moves them into a host window's client coordinates. Nothing is kept between
 * calls, so each one sees the layout of that moment.
 */
#include "desktop/wallpaper_screens.h"

#include "util/trace.h"

namespace {

DisplayRect toDisplayRect(const RECT& r) { return DisplayRect{r.left, r.top, r.right, r.bottom}; }

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (::GetMonitorInfoW(monitor, &info)) {
        reinterpret_cast<std::vector<DisplayMonitor>*>(list)->push_back(
            DisplayMonitor{toDisplayRect(info.rcMonitor), (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    // Go on even after a monitor whose query failed: FALSE would end the enumeration.
    return TRUE;
}

}  // namespace

std::vector<DisplayMonitor> displayMonitors() {
    std::vector<DisplayMonitor> monitors;
    if (!::EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&monitors))) {
        traceLastError(L"listing the monitors");
    }
    return monitors;
}

std::vector<DisplayRect> currentWallpaperScreens(bool allMonitors) {
    std::vector<DisplayRect> screens = wallpaperScreens(displayMonitors(), allMonitors);
    // Keeps the result non-empty, which the front() in wallpaperVideoBounds relies on.
    if (screens.empty()) {
        screens.push_back(DisplayRect{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)});
    }
    return screens;
}

std::vector<RECT> screensInHost(HWND host, const std::vector<DisplayRect>& screens) {
    POINT origin{0, 0};
    if (host && !::ClientToScreen(host, &origin)) origin = POINT{0, 0};
    std::vector<RECT> placed;
    for (const DisplayRect& screen : screens) {
        const DisplayRect r = wallpaperVideoRect(screen, DisplayPoint{origin.x, origin.y});
        placed.push_back(RECT{r.left, r.top, r.right, r.bottom});
    }
    return placed;
}

RECT wallpaperVideoBounds(HWND host) { return screensInHost(host, currentWallpaperScreens(false)).front(); }
