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

}  // namespace
