#include "core/panel_placement.h"

#include <gtest/gtest.h>

// Readable failure messages.
void PrintTo(const PixelPoint& p, std::ostream* out) { *out << '(' << p.x << ", " << p.y << ')'; }

namespace {

constexpr PixelRect kScreen{0, 0, 1920, 1080};
constexpr int kPanelWidth = 232, kPanelHeight = 192;

PixelPoint place(const PixelRect& workArea, const std::optional<PixelRect>& taskbar, const PixelRect& screen = kScreen) {
    return controlPanelPosition(screen, workArea, taskbar, kPanelWidth, kPanelHeight);
}

}  // namespace

TEST(PanelPlacement, SitsOnABottomTaskbar) {
    struct Case {
        const char* what;
        PixelRect workArea;
        PixelRect taskbar;
        PixelPoint expected;
    } cases[] = {
        {"40-pixel taskbar", {0, 0, 1920, 1040}, {0, 1040, 1920, 1080}, {1688, 848}},
        {"30-pixel taskbar", {0, 0, 1920, 1050}, {0, 1050, 1920, 1080}, {1688, 858}},
        // Auto-hidden: the work area is the whole screen; the panel stays clear of the
        // band the taskbar pops up into, whether it is reported shown or slid away.
        {"auto-hidden, reported shown", {0, 0, 1920, 1080}, {0, 1040, 1920, 1080}, {1688, 848}},
        {"auto-hidden, reported slid away", {0, 0, 1920, 1080}, {0, 1078, 1920, 1118}, {1688, 848}},
        // Classic frames report the bar a little past the screen's edges.
        {"bar past the edges", {0, 0, 1920, 1038}, {-2, 1038, 1922, 1082}, {1688, 844}},
        // Another toolbar docked at the right leaves a narrower work area.
        {"second appbar at the right", {0, 0, 1800, 1040}, {0, 1040, 1920, 1080}, {1568, 848}},
    };
    for (const Case& c : cases) EXPECT_EQ(place(c.workArea, c.taskbar), c.expected) << c.what;
}

TEST(PanelPlacement, TaskbarOnAnotherEdgeOrNoneGivesTheWorkAreasCorner) {
    struct Case {
        const char* what;
        PixelRect workArea;
        std::optional<PixelRect> taskbar;
        PixelPoint expected;
    } cases[] = {
        {"top", {0, 40, 1920, 1080}, PixelRect{0, 0, 1920, 40}, {1688, 888}},
        {"left", {62, 0, 1920, 1080}, PixelRect{0, 0, 62, 1080}, {1688, 888}},
        {"right", {0, 0, 1858, 1080}, PixelRect{1858, 0, 1920, 1080}, {1626, 888}},
        {"right, auto-hidden", {0, 0, 1920, 1080}, PixelRect{1858, 0, 1920, 1080}, {1626, 888}},
        {"query failed", {0, 0, 1920, 1040}, std::nullopt, {1688, 848}},
        {"query left the rectangle empty", {0, 0, 1920, 1040}, PixelRect{}, {1688, 848}},
        {"taskbar on another monitor", {0, 0, 1920, 1080}, PixelRect{1920, 1040, 3840, 1080}, {1688, 888}},
        {"no work area known", {}, std::nullopt, {1688, 888}},
    };
    for (const Case& c : cases) EXPECT_EQ(place(c.workArea, c.taskbar), c.expected) << c.what;
}

TEST(PanelPlacement, FollowsTheScreenItIsGiven) {
    // After a change of resolution or DPI the same rules give the new corner.
    EXPECT_EQ(place({0, 0, 1280, 680}, PixelRect{0, 680, 1280, 720}, {0, 0, 1280, 720}), (PixelPoint{1048, 488}));
    EXPECT_EQ(place({0, 0, 2880, 1560}, PixelRect{0, 1560, 2880, 1620}, {0, 0, 2880, 1620}),
              (PixelPoint{2648, 1368}));
}

TEST(PanelPlacement, TooSmallAScreenKeepsTheTopLeftCornerVisible) {
    EXPECT_EQ(place({0, 0, 200, 140}, PixelRect{0, 140, 200, 180}, {0, 0, 200, 180}), (PixelPoint{0, 0}));
    // A taskbar rectangle as large as the screen leaves no free band; the panel stays on it.
    EXPECT_EQ(place({}, PixelRect{0, 0, 1920, 1080}), (PixelPoint{1688, 888}));
}

TEST(PanelPlacement, TaskbarEdgeFromItsShapeAndPlace) {
    EXPECT_EQ(taskbarEdge(kScreen, {0, 1040, 1920, 1080}), ScreenEdge::Bottom);
    EXPECT_EQ(taskbarEdge(kScreen, {0, 0, 1920, 40}), ScreenEdge::Top);
    EXPECT_EQ(taskbarEdge(kScreen, {0, 0, 62, 1080}), ScreenEdge::Left);
    EXPECT_EQ(taskbarEdge(kScreen, {1858, 0, 1920, 1080}), ScreenEdge::Right);
    EXPECT_EQ(taskbarEdge(kScreen, {}), std::nullopt);
    EXPECT_EQ(taskbarEdge(kScreen, {0, 1080, 1920, 1120}), std::nullopt);  // just below the screen
}
