/*
 * Shrinks first, then moves, keeping the top-left corner wherever it already fits.
 */
#include "core/window_fit.h"

#include <algorithm>

PixelRect fitIntoArea(const PixelRect& window, const PixelRect& area) {
    if (area.empty()) return window;
    const int width = std::min(window.width(), area.width());
    const int height = std::min(window.height(), area.height());
    // Since width never exceeds the area's, the upper bound stays at or above area.left, as
    // std::clamp requires.
    const int left = std::clamp(window.left, area.left, area.right - width);
    const int top = std::clamp(window.top, area.top, area.bottom - height);
    return {left, top, left + width, top + height};
}
