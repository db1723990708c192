/*
 * Checks the decision whether the wallpaper can be seen behind other windows. A test fills
 * VisibilityFacts with screens, windows and session state, then asks screensSeen for one answer
 * per screen or wallpaperCanBeSeen for a single answer. A screen is hidden when the windows that
 * count cover it together without a gap, or when a reason that concerns the whole session applies.
 * The covering question is also put to isCovered directly, with bare rectangles.
 */
#include "core/wallpaper_visibility.h"

#include <gtest/gtest.h>

namespace {

// A desktop of two 1920×1080 monitors, the primary one on the right.
constexpr ScreenRect kPrimary{0, 0, 1920, 1080};
// Right and bottom edges are exclusive: this monitor ends at x = 0, where the primary one begins,
// and the two halves below meet at 960 without a gap or an overlap.
constexpr ScreenRect kLeftMonitor{-1920, 0, 0, 1080};
constexpr ScreenRect kLeftHalf{0, 0, 960, 1080};
constexpr ScreenRect kRightHalf{960, 0, 1920, 1080};

// Sets only the bounds. With the other fields at their defaults the window counts as covering, as
// the "maximised window" case shows.
OtherWindow window(ScreenRect bounds) { return OtherWindow{bounds}; }

// Coverage is judged for all windows together. Halves of 0 to 1000 and 900 to 1920 overlap and
// leave nothing, while windows of 0 to 959 and 960 to 1920 leave column 959 free, and that single
// column is enough for the wallpaper to be seen.
TEST(WallpaperVisibility, WindowsCoveringThePrimaryMonitorHideIt) {
    // This window and the next three cover the whole monitor and differ from a plain one in a
    // single field, so their cases test that field alone.
    OtherWindow minimized = window(kPrimary);
    minimized.minimized = true;
    OtherWindow cloaked = window(kPrimary);
    cloaked.cloaked = true;
    OtherWindow hidden = window(kPrimary);
    hidden.visible = false;
    OtherWindow overlay = window(kPrimary);
    overlay.seeThrough = true;
    struct Case {
        const char* name;
        std::vector<OtherWindow> windows;
        bool seen;
    } cases[] = {
        {"no windows", {}, true},
        {"maximised window", {window(kPrimary)}, false},
        {"full-screen window larger than the monitor", {window({-8, -8, 1928, 1088})}, false},
        {"two half-screen windows together", {window(kLeftHalf), window(kRightHalf)}, false},
        {"two halves overlapping", {window({0, 0, 1000, 1080}), window({900, 0, 1920, 1080})}, false},
        {"one half only", {window(kLeftHalf)}, true},
        {"a one-pixel gap between two windows", {window({0, 0, 959, 1080}), window(kRightHalf)}, true},
        {"a strip of desktop left at the bottom", {window({0, 0, 1920, 1040})}, true},
        {"maximised on the other monitor", {window(kLeftMonitor)}, true},
        {"spread over both monitors", {window({-1920, 0, 1920, 1080})}, false},
        {"minimised", {minimized}, true},
        {"cloaked", {cloaked}, true},
        {"invisible", {hidden}, true},
        {"see-through overlay", {overlay}, true},
        {"quarters", {window({0, 0, 960, 540}), window({960, 0, 1920, 540}), window({0, 540, 960, 1080}),
                      window({960, 540, 1920, 1080})}, false},
        {"three quarters", {window({0, 0, 960, 540}), window({960, 0, 1920, 540}), window({0, 540, 960, 1080})},
         true},
    };
    for (const Case& c : cases) {
        // The session fields keep their defaults, which hide nothing, so the windows alone decide.
        VisibilityFacts facts;
        facts.screens = {kPrimary};
        facts.windows = c.windows;
        EXPECT_EQ(wallpaperCanBeSeen(facts), c.seen) << c.name;
    }
}

TEST(WallpaperVisibility, LockDisplayAndShellStateHideItWhateverTheWindows) {
    VisibilityFacts facts;
    facts.screens = {kPrimary};
    // The starting point has to be visible, so that each false below comes from the one field that
    // was changed.
    EXPECT_TRUE(wallpaperCanBeSeen(facts));

    VisibilityFacts locked = facts;
    locked.sessionLocked = true;
    VisibilityFacts dark = facts;
    dark.displayOff = true;
    EXPECT_FALSE(wallpaperCanBeSeen(locked));
    EXPECT_FALSE(wallpaperCanBeSeen(dark));
    for (ShellNotificationState state : {ShellNotificationState::fullScreenApp,
                                         ShellNotificationState::direct3dFullScreen,
                                         ShellNotificationState::presentationMode}) {
        VisibilityFacts game = facts;
        game.shell = state;  // a full-screen game need not have a window the list shows
        EXPECT_FALSE(wallpaperCanBeSeen(game)) << static_cast<int>(state);
    }
}

// Partly covered screens count as seen: a window that starts at -1200 leaves 80 columns of the
// left screen, which starts at -1280, and one that ends at 1040 leaves 40 rows of the primary. One
// window can hide several screens at once.
TEST(WallpaperVisibility, EachScreenCountsOnItsOwn) {
    // The primary, a smaller one on its left (negative coordinates) and one above it.
    constexpr ScreenRect kLeft{-1280, 56, 0, 1080};
    constexpr ScreenRect kAbove{0, -1200, 1920, 0};
    OtherWindow minimizedOnLeft = window(kLeft);
    minimizedOnLeft.minimized = true;
    struct Case {
        const char* name;
        std::vector<OtherWindow> windows;
        std::vector<bool> seen;  // primary, left, above
    } cases[] = {
        {"no windows", {}, {true, true, true}},
        {"maximised on the primary", {window(kPrimary)}, {false, true, true}},
        {"maximised on the left one", {window(kLeft)}, {true, false, true}},
        {"minimised on the left one", {minimizedOnLeft}, {true, true, true}},
        {"maximised on every one", {window(kPrimary), window(kLeft), window(kAbove)}, {false, false, false}},
        {"one window over the primary and the left one", {window({-1280, 0, 1920, 1080})}, {false, false, true}},
        {"spread over two, a corner of the left one left",
         {window({-1200, 0, 1920, 1080})}, {false, true, true}},
        {"two halves together over the left one", {window({-1280, 56, -640, 1080}), window({-640, 0, 0, 1080})},
         {true, false, true}},
        {"over the one above and the primary but a strip", {window({0, -1200, 1920, 1040})}, {true, true, false}},
    };
    for (const Case& c : cases) {
        VisibilityFacts facts;
        // This order fixes the meaning of the answers: index 0 is the primary screen, 1 the left
        // one and 2 the one above, as in Case::seen.
        facts.screens = {kPrimary, kLeft, kAbove};
        facts.windows = c.windows;
        EXPECT_EQ(screensSeen(facts), c.seen) << c.name;
        // The wallpaper plays while any screen shows it.
        const bool any = c.seen[0] || c.seen[1] || c.seen[2];
        EXPECT_EQ(wallpaperCanBeSeen(facts), any) << c.name;
    }
}

TEST(WallpaperVisibility, ReasonsOfTheWholeSessionHideEveryScreen) {
    VisibilityFacts facts;
    facts.screens = {kPrimary, kLeftMonitor};
    VisibilityFacts locked = facts;
    locked.sessionLocked = true;
    VisibilityFacts dark = facts;
    dark.displayOff = true;
    VisibilityFacts presenting = facts;
    presenting.shell = ShellNotificationState::presentationMode;
    // Each of the three has exactly one reason set and no windows, so any one reason must be
    // enough by itself.
    for (const VisibilityFacts& hidden : {locked, dark, presenting}) {
        // The answer still has one entry for each screen and does not become an empty list.
        EXPECT_EQ(screensSeen(hidden), (std::vector<bool>{false, false}));
    }
    // No screens (none known): nothing to see.
    EXPECT_FALSE(wallpaperCanBeSeen(VisibilityFacts{}));
}

TEST(WallpaperVisibility, CoverageOfEmptyAndManyRectangles) {
    // Left and right are both 10, so the rectangle has no width and counts as covered even without
    // windows.
    EXPECT_TRUE(isCovered({10, 10, 10, 20}, {}));  // nothing to cover
    EXPECT_FALSE(isCovered(kPrimary, {}));
    // A grid of 64 × 36 tiles covers the monitor; without one tile it does not.
    std::vector<ScreenRect> tiles;
    // 1920 / 30 = 64 columns and 1080 / 30 = 36 rows make 2,304 tiles that touch without
    // overlapping.
    for (long x = 0; x < 1920; x += 30) {
        for (long y = 0; y < 1080; y += 30) tiles.push_back({x, y, x + 30, y + 30});
    }
    EXPECT_TRUE(isCovered(kPrimary, tiles));
    // Tiles are stored column by column, 36 to a column. Index 500 = 13 * 36 + 32 is the tile at x
    // = 390, y = 960, so the hole lies inside the grid and not at its edge.
    tiles.erase(tiles.begin() + 500);
    EXPECT_FALSE(isCovered(kPrimary, tiles));
}

}  // namespace
