/*
 * Cuts the screen down to the area the panel may use, first to the work area and then by the
 * taskbar's band, and sets the panel into that area's bottom-right corner. taskbarEdge tells which
 * side loses the band; when it finds no edge, the taskbar changes nothing. Nothing is kept between
 * calls.
 */
#include "core/panel_placement.h"

#include <algorithm>

namespace {

// Rectangles that merely share an edge do not touch, since right and bottom are exclusive.
bool touches(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

}  // namespace

std::optional<ScreenEdge> taskbarEdge(const PixelRect& screen, const PixelRect& taskbar) {
    if (taskbar.empty() || screen.empty() || !touches(screen, taskbar)) return std::nullopt;
    // Sums instead of halves keep the comparison exact.
    if (taskbar.width() >= taskbar.height()) {
        // On a screen from 0 to 1080, a bar from 1040 to 1080 gives 2120 against 1080: bottom. A
        // tie goes to the top.
        return taskbar.top + taskbar.bottom > screen.top + screen.bottom ? ScreenEdge::Bottom : ScreenEdge::Top;
    }
    return taskbar.left + taskbar.right > screen.left + screen.right ? ScreenEdge::Right : ScreenEdge::Left;
}

PixelPoint controlPanelPosition(const PixelRect& screen, const PixelRect& workArea,
                                const std::optional<PixelRect>& taskbar, int panelWidth, int panelHeight) {
    PixelRect free = screen;
    if (!workArea.empty() && touches(screen, workArea)) free = intersection(screen, workArea);
    if (taskbar) {
        if (const std::optional<ScreenEdge> edge = taskbarEdge(screen, *taskbar)) {
            switch (*edge) {
                // Taking the smaller value avoids subtracting the band twice when the work area
                // already leaves it out.
                case ScreenEdge::Bottom: free.bottom = std::min(free.bottom, screen.bottom - taskbar->height()); break;
                case ScreenEdge::Top: free.top = std::max(free.top, screen.top + taskbar->height()); break;
                case ScreenEdge::Right: free.right = std::min(free.right, screen.right - taskbar->width()); break;
                case ScreenEdge::Left: free.left = std::max(free.left, screen.left + taskbar->width()); break;
            }
        }
    }
    PixelPoint corner{free.right - panelWidth, free.bottom - panelHeight};
    // Too little room: the panel's top-left part, with its buttons' left ends, stays visible.
    corner.x = std::max({corner.x, free.left < free.right ? free.left : screen.left, screen.left});
    corner.y = std::max({corner.y, free.top < free.bottom ? free.top : screen.top, screen.top});
    return corner;
}
