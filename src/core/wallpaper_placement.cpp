/*
 * Orders the monitors and shifts their rectangles from screen into host coordinates, by arithmetic
 * alone.
 */
#include "core/wallpaper_placement.h"

#include <algorithm>

std::vector<DisplayRect> wallpaperScreens(const std::vector<DisplayMonitor>& monitors, bool allMonitors) {
    if (monitors.empty()) return {};
    const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const DisplayMonitor& m) { return m.primary; });
    const auto first = primary != monitors.end() ? primary : monitors.begin();
    std::vector<DisplayRect> screens{first->bounds};
    if (!allMonitors) return screens;
    // Iterators are compared, not bounds, so a second monitor with identical bounds still gets its
    // own entry.
    for (auto m = monitors.begin(); m != monitors.end(); ++m) {
        if (m != first) screens.push_back(m->bounds);
    }
    return screens;
}

DisplayRect wallpaperVideoRect(const DisplayRect& monitor, DisplayPoint hostClientOrigin) {
    // With a host origin of x = -1920, a primary monitor at left 0 lands at 1920.
    return DisplayRect{monitor.left - hostClientOrigin.x, monitor.top - hostClientOrigin.y,
                       monitor.right - hostClientOrigin.x, monitor.bottom - hostClientOrigin.y};
}
