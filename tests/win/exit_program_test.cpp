#include "app/exit_program.h"
#include "globals/globals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Registered before releaseGlobals, so it runs after it (atexit is last-in, first-out):
// it reports how often the globals were released, calling the release once more to
// show that a second call changes nothing.
void reportRelease() {
    releaseGlobals();
    const AppGlobals& g = globals();
    std::fprintf(stderr, "released %d; image list %s; arrays %zu %zu %zu\n", globalsReleaseCount(),
                 g.thumbnailImageList ? "alive" : "gone", g.videoPaths.size(), g.coverPaths.size(),
                 g.recordNotes.size());
    std::fflush(stderr);
}

void exitWithFilledGlobals() {
    initGlobals();
    AppGlobals& g = globals();
    g.videoPaths = {"C:\\v\\a.mp4", "C:\\v\\b.mp4"};
    g.coverPaths = {"C:\\c\\0.jpg", "C:\\c\\1.jpg"};
    g.recordNotes = {"", ""};
    g.coverImage = {'B', 'M'};
    g.hotkeyTable.push_back(HotkeyEntry{nullptr, 1, nullptr});
    std::atexit(reportRelease);
    std::atexit(releaseGlobals);
    exitProgram();
}

TEST(ExitProgramDeathTest, EndsWithCodeZeroHavingReleasedTheGlobalsOnce) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(exitWithFilledGlobals(), testing::ExitedWithCode(0),
                "released 1; image list gone; arrays 0 0 0");
}

}  // namespace
