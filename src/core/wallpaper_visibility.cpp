/*
 * Decides for each screen whether any part of it shows between the other windows. Session, display
 * and shell state are checked first and can rule out every screen at once; otherwise the windows
 * that count as covers are cut out of each screen's rectangle, and a screen is seen when something
 * remains.
 */
#include "core/wallpaper_visibility.h"

#include <algorithm>

namespace {

// Rectangles that lie apart give a left beyond the right or a top beyond the bottom, which
// subtract() relies on empty() to recognise.
ScreenRect intersection(const ScreenRect& a, const ScreenRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The parts of `area` outside `hole`: up to four bands (above, below, left, right).
void subtract(const ScreenRect& area, const ScreenRect& hole, std::vector<ScreenRect>& out) {
    const ScreenRect overlap = intersection(area, hole);
    if (overlap.empty()) {
        out.push_back(area);
        return;
    }
    // The bands above and below take the full width, the side ones only the overlap's height, so
    // no two share a pixel. Cutting (20, 30, 60, 70) out of (0, 0, 100, 100) leaves 3000 + 3000 +
    // 800 + 1600 = 8400 pixels, which is 10000 less the hole's 1600.
    const ScreenRect pieces[] = {
        {area.left, area.top, area.right, overlap.top},
        {area.left, overlap.bottom, area.right, area.bottom},
        {area.left, overlap.top, overlap.left, overlap.bottom},
        {overlap.right, overlap.top, area.right, overlap.bottom},
    };
    for (const ScreenRect& piece : pieces) {
        if (!piece.empty()) out.push_back(piece);
    }
}

}  // namespace

bool countsAsCover(const OtherWindow& window) {
    return window.visible && !window.minimized && !window.cloaked && !window.seeThrough && !window.bounds.empty();
}

bool isCovered(const ScreenRect& target, const std::vector<ScreenRect>& covers) {
    // What is still uncovered, cut down by one cover after another. The pieces never
    // overlap, so their number stays small for the few dozen windows of a desktop.
    std::vector<ScreenRect> uncovered;
    // An empty target leaves nothing to uncover and so counts as covered.
    if (!target.empty()) uncovered.push_back(target);
    std::vector<ScreenRect> next;
    for (const ScreenRect& cover : covers) {
        if (uncovered.empty()) break;
        // subtract() only appends, so the pieces of the previous round must go first.
        next.clear();
        for (const ScreenRect& piece : uncovered) subtract(piece, cover, next);
        uncovered.swap(next);
    }
    return uncovered.empty();
}

std::vector<bool> screensSeen(const VisibilityFacts& facts) {
    // One entry per screen, in the order of facts.screens; the early returns below leave them all
    // false.
    std::vector<bool> seen(facts.screens.size(), false);
    if (facts.sessionLocked || facts.displayOff) return seen;
    if (facts.shell != ShellNotificationState::normal) return seen;
    std::vector<ScreenRect> covers;
    for (const OtherWindow& window : facts.windows) {
        if (countsAsCover(window)) covers.push_back(window.bounds);
    }
    for (std::size_t i = 0; i < seen.size(); ++i) seen[i] = !isCovered(facts.screens[i], covers);
    return seen;
}

bool anyScreenSeen(const std::vector<bool>& seen) { return std::find(seen.begin(), seen.end(), true) != seen.end(); }

bool wallpaperCanBeSeen(const VisibilityFacts& facts) { return anyScreenSeen(screensSeen(facts)); }
