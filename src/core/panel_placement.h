#pragma once
// Where the control panel goes: the bottom-right corner of the primary screen, clear of
// the taskbar. Coordinates are screen pixels; right and bottom are exclusive.

#include <optional>

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const PixelRect&) const = default;
};

struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

enum class ScreenEdge { Left, Top, Right, Bottom };

// The edge of `screen` that a taskbar rectangle lies along: a wide bar belongs to the
// top or bottom, a tall one to the left or right, whichever half its middle is in.
// Empty when the rectangle is empty or does not touch the screen (a taskbar on another
// monitor, or a failed query).
std::optional<ScreenEdge> taskbarEdge(const PixelRect& screen, const PixelRect& taskbar);

// The panel's top-left corner. The panel sits in the bottom-right corner of the part
// of `screen` that lies inside `workArea` (where the work area is known) and outside
// the taskbar's band: the band is as thick as the taskbar's rectangle, measured from
// the screen's edge, so an auto-hidden taskbar that pops up does not cover the panel
// whether its rectangle is reported shown or slid away. `taskbar` is empty when the
// shell did not report one. A panel larger than that area keeps its top-left corner
// on the screen.
PixelPoint controlPanelPosition(const PixelRect& screen, const PixelRect& workArea,
                                const std::optional<PixelRect>& taskbar, int panelWidth, int panelHeight);
