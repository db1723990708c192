/*
 * Checks fitIntoArea, which cuts a window down to the work area where it is larger and moves it
 * inside where it sticks out. Rectangles are given by their edges, not by sizes.
 */
#include "core/window_fit.h"

#include <gtest/gtest.h>

namespace {

// Moving keeps the size: the window from 1000 to 1400 is 120 past the edge at 1280, so both sides
// go left by 120.
TEST(WindowFit, AWindowIsShrunkAndMovedOnlyAsFarAsTheWorkAreaNeeds) {
    const PixelRect area{0, 0, 1280, 680};  // a 1280×720 screen above a 40-pixel taskbar
    const struct {
        const char* name;
        PixelRect window, expected;
    } cases[] = {
        {"inside: kept", {75, 75, 1652 - 600, 1050 - 400}, {75, 75, 1052, 650}},
        {"design size at 144 DPI", {75, 75, 1652, 1050}, {0, 0, 1280, 680}},
        {"too wide only", {75, 75, 1652, 500}, {0, 75, 1280, 500}},
        {"past the right edge", {1000, 100, 1400, 300}, {880, 100, 1280, 300}},
        {"above and left of the area", {-50, -20, 350, 180}, {0, 0, 400, 200}},
        {"past the bottom, onto the taskbar", {100, 600, 500, 700}, {100, 580, 500, 680}},
        {"exactly the area", {0, 0, 1280, 680}, {0, 0, 1280, 680}},
    };
    for (const auto& c : cases) EXPECT_EQ(fitIntoArea(c.window, area), c.expected) << c.name;
}

TEST(WindowFit, AWorkAreaAwayFromTheOriginIsHonoured) {
    // A second monitor left of the primary one, its taskbar on the left.
    const PixelRect area{-1024 + 60, 0, 0, 768};
    // 1000 by 800 is larger than the 964 by 768 area both ways, so the window fills it.
    EXPECT_EQ(fitIntoArea({-1100, 50, -100, 850}, area), (PixelRect{-964, 0, 0, 768}));
    EXPECT_EQ(fitIntoArea({-500, 50, -100, 450}, area), (PixelRect{-500, 50, -100, 450}));
}

// A default PixelRect stands for an unknown area; the window is not shrunk to nothing.
TEST(WindowFit, AnUnknownAreaLeavesTheWindowAlone) {
    const PixelRect window{10, 20, 3000, 2000};
    EXPECT_EQ(fitIntoArea(window, PixelRect{}), window);
}

}  // namespace
