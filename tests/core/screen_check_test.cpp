/*
 * Checks the three decisions behind telling whether a drawn frame reached the screen: which
 * drawing paths to try on a platform, where to sample a window, and what the colours read there
 * prove. Sample points carry a mark for being covered, which tooCoveredToCheck weighs; readings of
 * the colour before, the colour drawn and the colour seen go to judgeScreen, which returns a
 * verdict with the counts behind it. All inputs are built by hand, so no real window or screen is
 * involved. Each table names its cases, and a failure prints that name.
 */
#include "core/screen_check.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using P = DrawingPath;

// The version picks the flip variant: none at 6.1, FlipSequential at 6.2 and 6.3, FlipDiscard at
// 10.0. BltDiscard and WindowDcCopy stand in every list, and TopLevelDcCopy ends those whose
// fourth value is true. Composition leads only where the version is 10.0 and both the third and
// the fifth value are true; the Windows 7 row with all three flags set still starts at BltDiscard.
TEST(DrawingPathsToTry, ThePlatformsFirstChoiceFirstAndTheCopiesLast) {
    struct Case {
        const char* name;
        DrawingPlatform platform;
        std::vector<DrawingPath> paths;
    } cases[] = {
        {"Windows 7, in the shell", {6, 1, false, true, false}, {P::BltDiscard, P::WindowDcCopy, P::TopLevelDcCopy}},
        {"Windows 7, top-level", {6, 1, false, false, false}, {P::BltDiscard, P::WindowDcCopy}},
        {"Windows 8, in the shell", {6, 2, true, true, false},
         {P::FlipSequential, P::BltDiscard, P::WindowDcCopy, P::TopLevelDcCopy}},
        {"Windows 8.1, top-level", {6, 3, true, false, false}, {P::FlipSequential, P::BltDiscard, P::WindowDcCopy}},
        {"Windows 10, in the shell", {10, 0, true, true, false},
         {P::FlipDiscard, P::BltDiscard, P::WindowDcCopy, P::TopLevelDcCopy}},
        {"Windows 10, top-level", {10, 0, true, false, false}, {P::FlipDiscard, P::BltDiscard, P::WindowDcCopy}},
        {"24H2 desktop", {10, 0, true, true, true},
         {P::Composition, P::FlipDiscard, P::BltDiscard, P::WindowDcCopy, P::TopLevelDcCopy}},
        {"24H2 desktop without dcomp.dll", {10, 0, false, true, true},
         {P::FlipDiscard, P::BltDiscard, P::WindowDcCopy, P::TopLevelDcCopy}},
        {"a layered child on Windows 7", {6, 1, true, true, true}, {P::BltDiscard, P::WindowDcCopy, P::TopLevelDcCopy}},
    };
    // Comparing whole vectors checks the order too, so the right paths in the wrong preference
    // fail.
    for (const Case& c : cases) EXPECT_EQ(drawingPathsToTry(c.platform), c.paths) << c.name;
}

TEST(SamplePoints, SpreadOverTheWindowAndMarkedWhereAWindowCoversThem) {
    // 800 by 500 pixels with its middle at x = 500, which is where the covering cases below split
    // it.
    const ScreenRect window{100, 50, 900, 550};
    const std::vector<SamplePoint> open = samplePointsOver(window, {});
    // Fatal on purpose: on an empty list minmax_element returns end iterators, and those are
    // dereferenced below.
    ASSERT_GE(open.size(), 24u);
    for (const SamplePoint& p : open) {
        EXPECT_TRUE(p.x > window.left && p.x < window.right && p.y > window.top && p.y < window.bottom);
        EXPECT_FALSE(p.covered);
    }
    // Spread: points near every edge of the window, not heaped in one place.
    const auto [left, right] = std::minmax_element(open.begin(), open.end(), [](auto& a, auto& b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(open.begin(), open.end(), [](auto& a, auto& b) { return a.y < b.y; });
    // Each limit lies 100 pixels inside its edge: 100 + 100 on the left, 900 - 100 on the right,
    // 50 + 100 at the top, 550 - 100 at the bottom.
    EXPECT_LT(left->x, 200);
    EXPECT_GT(right->x, 800);
    EXPECT_LT(top->y, 150);
    EXPECT_GT(bottom->y, 450);
    EXPECT_FALSE(tooCoveredToCheck(open));

    // This rectangle and the next would cover the whole window, so only their flags can keep the
    // points uncovered.
    OtherWindow minimized{{0, 0, 2000, 2000}};
    minimized.minimized = true;
    OtherWindow seeThrough{{0, 0, 2000, 2000}};
    seeThrough.seeThrough = true;
    struct Case {
        const char* name;
        std::vector<OtherWindow> above;
        bool leftHalfCovered;
        bool rightHalfCovered;
        bool tooCovered;
    } cases[] = {
        {"a window over the left half", {OtherWindow{{0, 0, 500, 600}}}, true, false, false},
        {"a window over all of it", {OtherWindow{{0, 0, 2000, 2000}}}, true, true, true},
        {"two halves together", {OtherWindow{{0, 0, 500, 600}}, OtherWindow{{500, 0, 1000, 600}}}, true, true, true},
        {"minimised", {minimized}, false, false, false},
        {"see-through", {seeThrough}, false, false, false},
        {"beside the window", {OtherWindow{{900, 0, 1900, 600}}}, false, false, false},
    };
    for (const Case& c : cases) {
        const std::vector<SamplePoint> points = samplePointsOver(window, c.above);
        // The loop indexes both lists with one counter, so the sizes must match before it runs; a
        // mismatch ends the whole test, not just this case.
        ASSERT_EQ(points.size(), open.size()) << c.name;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].x, open[i].x) << c.name;  // the same points, only marked
            // Rectangles leave out their right edge: a window ending at 500 does not cover a point
            // at x = 500, which counts here as the right half.
            EXPECT_EQ(points[i].covered, points[i].x < 500 ? c.leftHalfCovered : c.rightHalfCovered) << c.name;
        }
        EXPECT_EQ(tooCoveredToCheck(points), c.tooCovered) << c.name;
    }
    // Left equals right, so the window has no width and gives no points rather than points on its
    // edge.
    EXPECT_TRUE(samplePointsOver(ScreenRect{10, 10, 10, 300}, {}).empty());
}

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kMagenta{192, 0, 192};
// Off from kMagenta by 22, 20 and 18 in the three channels, yet expected to count as the frame:
// colours are matched with a tolerance.
constexpr Colour kNearMagenta{170, 20, 210};
constexpr Colour kWallpaperBlue{40, 80, 160};
constexpr Colour kIconWhite{250, 250, 250};

// `count` points that read alike.
std::vector<PointReading> points(int count, std::optional<Colour> before, std::optional<Colour> drawn,
                                 std::optional<Colour> seen) {
    // The parentheses matter: they ask for `count` copies of one reading, where braces would mean
    // a list of elements.
    return std::vector<PointReading>(static_cast<std::size_t>(count), PointReading{before, drawn, seen});
}

// Lets a case mix groups of readings, as in 32 points that show the frame + 8 that show an icon.
// The left list is taken by value and extended, so neither argument is changed.
std::vector<PointReading> operator+(std::vector<PointReading> a, const std::vector<PointReading>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A point is telling when it could be read and the drawn colour differs from the one before, or
// nothing is known of before; it agrees when the drawn colour is seen. With 32 of 40 agreeing the
// frame is shown, with 20 of 40 the result is unclear, and 7 telling points are too few where 8
// suffice. A third colour at 30 of 40 points is unclear if the colour before is known, but means
// not shown if it is not.
TEST(JudgeScreen, MostPointsThatTellDecide) {
    const auto V = [](ScreenVerdict v) { return v; };
    struct Case {
        const char* name;
        std::vector<PointReading> readings;
        ScreenVerdict verdict;
        int telling;
        int agreeing;
    } cases[] = {
        {"the frame everywhere", points(40, kBlack, kMagenta, kNearMagenta), V(ScreenVerdict::Shown), 40, 40},
        {"what was there before everywhere", points(40, kBlack, kMagenta, kBlack), V(ScreenVerdict::NotShown), 40, 0},
        {"the shell's wallpaper instead of the frame", points(40, kWallpaperBlue, kMagenta, kWallpaperBlue),
         V(ScreenVerdict::NotShown), 40, 0},
        {"icons over a few points", points(32, kBlack, kMagenta, kMagenta) + points(8, kBlack, kMagenta, kIconWhite),
         V(ScreenVerdict::Shown), 40, 32},
        {"icons over a few points, frame not shown",
         points(32, kBlack, kMagenta, kBlack) + points(8, kBlack, kMagenta, kIconWhite), V(ScreenVerdict::NotShown),
         40, 0},
        {"something else over most points: a window passing, the desktop repainted",
         points(30, kBlack, kMagenta, kIconWhite) + points(10, kBlack, kMagenta, kBlack), V(ScreenVerdict::Unclear), 40,
         0},
        {"half and half: caught changing", points(20, kBlack, kMagenta, kMagenta) + points(20, kBlack, kMagenta, kBlack),
         V(ScreenVerdict::Unclear), 40, 20},
        {"a frame like what was there before", points(40, kBlack, kBlack, kBlack), V(ScreenVerdict::Unclear), 0, 0},
        {"too few points differ", points(7, kBlack, kMagenta, kMagenta) + points(33, kBlack, kBlack, kBlack),
         V(ScreenVerdict::Unclear), 7, 7},
        {"enough points differ", points(8, kBlack, kMagenta, kMagenta) + points(32, kBlack, kBlack, kBlack),
         V(ScreenVerdict::Shown), 8, 8},
        {"a screen that cannot be read", points(40, std::nullopt, kMagenta, std::nullopt), V(ScreenVerdict::Unclear), 0,
         0},
        {"covered points count for nothing",
         points(30, kBlack, kMagenta, std::nullopt) + points(10, kBlack, kMagenta, kMagenta), V(ScreenVerdict::Shown),
         10, 10},
        {"no points", {}, V(ScreenVerdict::Unclear), 0, 0},
        {"nothing known of before: the frame shows", points(40, std::nullopt, kMagenta, kNearMagenta),
         V(ScreenVerdict::Shown), 40, 40},
        {"nothing known of before: the frame does not show", points(40, std::nullopt, kMagenta, kWallpaperBlue),
         V(ScreenVerdict::NotShown), 40, 0},
    };
    for (const Case& c : cases) {
        const ScreenJudgement judgement = judgeScreen(c.readings);
        EXPECT_EQ(judgement.verdict, c.verdict) << c.name;
        EXPECT_EQ(judgement.telling, c.telling) << c.name;
        EXPECT_EQ(judgement.agreeing, c.agreeing) << c.name;
    }
}

}  // namespace
