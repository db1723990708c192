#include "core/wallpaper_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

std::ostream& operator<<(std::ostream& out, const DisplayRect& r) {
    return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

// The shell's wallpaper window covers the virtual screen: it begins at the top-left
// corner of the bounding box of all monitors.
DisplayPoint virtualScreenOrigin(const std::vector<DisplayRect>& monitors) {
    DisplayPoint origin{monitors.front().left, monitors.front().top};
    for (const DisplayRect& m : monitors) {
        origin.x = std::min(origin.x, m.left);
        origin.y = std::min(origin.y, m.top);
    }
    return origin;
}

TEST(WallpaperPlacement, VideoCoversThePrimaryMonitorWhereverTheOthersAre) {
    // Screen coordinates put the primary monitor's corner at (0, 0); the first monitor
    // of each layout is the primary one.
    const DisplayRect primary{0, 0, 1920, 1080};
    struct Case {
        const char* layout;
        std::vector<DisplayRect> monitors;
        DisplayRect expected;  // in the host's client coordinates
    } cases[] = {
        {"one monitor", {primary}, {0, 0, 1920, 1080}},
        {"second monitor on the right", {primary, {1920, 0, 3200, 1024}}, {0, 0, 1920, 1080}},
        {"second monitor below", {primary, {0, 1080, 1920, 2160}}, {0, 0, 1920, 1080}},
        {"second monitor on the left", {primary, {-1280, 0, 0, 1024}}, {1280, 0, 3200, 1080}},
        {"second monitor above", {primary, {0, -1080, 1920, 0}}, {0, 1080, 1920, 2160}},
        {"left monitor, raised", {primary, {-1280, -300, 0, 724}}, {1280, 300, 3200, 1380}},
        {"portrait monitor on the left, lowered", {primary, {-1080, 200, 0, 2120}}, {1080, 0, 3000, 1080}},
        {"monitors left and above",
         {primary, {-2560, 0, 0, 1440}, {0, -1200, 1920, 0}},
         {2560, 1200, 4480, 2280}},
    };
    for (const Case& c : cases) {
        const DisplayRect placed = wallpaperVideoRect(primary, virtualScreenOrigin(c.monitors));
        EXPECT_EQ(placed, c.expected) << c.layout;
        EXPECT_EQ(placed.width(), primary.width()) << c.layout;
        EXPECT_EQ(placed.height(), primary.height()) << c.layout;
    }
}

TEST(WallpaperPlacement, HostThatDoesNotBeginAtTheVirtualScreenCorner) {
    // Progman of Windows 7 or a worker the shell has not yet stretched: the mapping uses
    // where the host really is.
    EXPECT_EQ(wallpaperVideoRect({0, 0, 1366, 768}, {0, 0}), (DisplayRect{0, 0, 1366, 768}));
    EXPECT_EQ(wallpaperVideoRect({0, 0, 1366, 768}, {-200, 0}), (DisplayRect{200, 0, 1566, 768}));
    EXPECT_EQ(wallpaperVideoRect({0, 0, 1366, 768}, {100, 50}), (DisplayRect{-100, -50, 1266, 718}));
}

TEST(WallpaperPlacement, EveryMonitorPrimaryFirstInTheHostsCoordinates) {
    // As the system lists them: the primary need not come first.
    const DisplayRect primary{0, 0, 1920, 1080};
    struct Case {
        const char* layout;
        std::vector<DisplayMonitor> monitors;
        std::vector<DisplayRect> expected;  // every monitor, in the host's client coordinates
    } cases[] = {
        {"one monitor", {{primary, true}}, {{0, 0, 1920, 1080}}},
        {"portrait monitor on the right", {{primary, true}, {{1920, -420, 3000, 1500}, false}},
         {{0, 420, 1920, 1500}, {1920, 0, 3000, 1920}}},
        {"monitor on the left, listed first", {{{-1280, 0, 0, 1024}, false}, {primary, true}},
         {{1280, 0, 3200, 1080}, {0, 0, 1280, 1024}}},
        {"monitor above", {{primary, true}, {{0, -1080, 1920, 0}, false}},
         {{0, 1080, 1920, 2160}, {0, 0, 1920, 1080}}},
        {"three: left, primary, above",
         {{{-2560, 0, 0, 1440}, false}, {primary, true}, {{0, -1200, 1920, 0}, false}},
         {{2560, 1200, 4480, 2280}, {0, 1200, 2560, 2640}, {2560, 0, 4480, 1200}}},
    };
    for (const Case& c : cases) {
        std::vector<DisplayRect> bounds;
        for (const DisplayMonitor& m : c.monitors) bounds.push_back(m.bounds);
        const DisplayPoint origin = virtualScreenOrigin(bounds);
        std::vector<DisplayRect> placed;
        for (const DisplayRect& screen : wallpaperScreens(c.monitors, true)) {
            placed.push_back(wallpaperVideoRect(screen, origin));
        }
        EXPECT_EQ(placed, c.expected) << c.layout;
        // Off: the primary monitor alone, where it lies with the others present.
        const std::vector<DisplayRect> primaryOnly = wallpaperScreens(c.monitors, false);
        ASSERT_EQ(primaryOnly.size(), 1u) << c.layout;
        EXPECT_EQ(wallpaperVideoRect(primaryOnly[0], origin), c.expected[0]) << c.layout;
    }
}

TEST(WallpaperPlacement, MonitorsWithoutAPrimaryOrNoneAtAll) {
    // A system that could not tell which is primary: the first one listed stands for it.
    const std::vector<DisplayMonitor> unmarked{{{0, 0, 800, 600}, false}, {{800, 0, 1600, 600}, false}};
    EXPECT_EQ(wallpaperScreens(unmarked, false), (std::vector<DisplayRect>{{0, 0, 800, 600}}));
    EXPECT_EQ(wallpaperScreens(unmarked, true), (std::vector<DisplayRect>{{0, 0, 800, 600}, {800, 0, 1600, 600}}));
    EXPECT_TRUE(wallpaperScreens({}, true).empty());
}

}  // namespace
