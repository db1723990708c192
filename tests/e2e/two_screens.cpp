/*
 * Gives the two-monitor tests their rectangles, points to sample and readable pixel colours.
 */
#include "e2e/two_screens.h"

#include "desktop/wallpaper_screens.h"

#include <cstdio>

std::optional<TwoMonitors> twoMonitors() {
    const std::vector<DisplayRect> screens = currentWallpaperScreens(true);
    if (screens.size() < 2) return std::nullopt;
    const auto toRect = [](const DisplayRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; };
    return TwoMonitors{toRect(screens[0]), toRect(screens[1])};
}

// Screen coordinates, not offsets within the monitor: one from x = 1920 to 3840 has its centre at
// 2880.
POINT centreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

std::string colourAt(POINT at) {
    const Rgb c = screenPixel(at.x, at.y);
    char text[64];
    std::snprintf(text, sizeof(text), "(%d,%d,%d) at %ld,%ld", c.red, c.green, c.blue, at.x, at.y);
    return text;
}

bool sameRect(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }
