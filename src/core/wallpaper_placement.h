#pragma once
// Where the wallpaper video lies: on which monitors, and where that is inside the shell
// window that hosts it.

#include <vector>

// A rectangle in pixels; right and bottom are exclusive.
struct DisplayRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const DisplayRect&, const DisplayRect&) = default;
};

struct DisplayPoint {
    int x = 0, y = 0;
};

// A monitor as the system lists it, in screen coordinates (the primary's corner at 0, 0).
struct DisplayMonitor {
    DisplayRect bounds;
    bool primary = false;
};

// The monitors the wallpaper plays on, in screen coordinates: the primary one first and,
// with `allMonitors`, every other one after it in the order given. Without a primary
// among them the first one stands for it; without monitors, none.
std::vector<DisplayRect> wallpaperScreens(const std::vector<DisplayMonitor>& monitors, bool allMonitors);

// A monitor's rectangle (screen coordinates) in the client coordinates of a host whose
// client area begins at hostClientOrigin (screen coordinates). The shell's wallpaper
// windows span the whole virtual screen, whose origin is the corner of the top-left
// monitor rather than the primary one: with a monitor left of or above the primary, the
// primary's part of the host does not begin at the host's (0, 0).
DisplayRect wallpaperVideoRect(const DisplayRect& monitor, DisplayPoint hostClientOrigin);
