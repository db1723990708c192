// Where one video gives way to the next, the screen behind the icons shows nothing but
// video: read from outside the program every 10 ms through a library of two solid-colour
// clips and through a library of one clip that loops, no colour but the clips' own shows
// for longer than 20 ms once the first frame is there, and each video starts its clip's
// length after the one before, nothing of it lost or added between them.

#include "e2e/program_folder.h"
#include "support/colour_timeline.h"
#include "support/dev_shell.h"
#include "support/test_data.h"
#include "support/video_change_libraries.h"
#include "support/wine_app_version.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Longest time any other colour may show, and how far a video's start may lie from its
// clip's length after the one before. Under Wine 8 these clips (with B-frames) start two
// frames late in their player's timeline and end a frame early: from one start to the
// next 4.04 s pass there (docs/wine.md).
constexpr double kLongestForeignMs = 20;
constexpr double kPeriodToleranceMs = 60;
constexpr int kVideosSeen = 4;
constexpr DWORD kFirstFrameTimeoutMs = 30000;

struct Case {
    DevShellLayout layout;
    VideoChangeLibrary library;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.layout.title << ", " << c.library.name; }

class VideoChangeTest : public testing::TestWithParam<Case> {
protected:
    void SetUp() override { folder.keepTrace(); }
    void TearDown() override { folder.printTraceIfFailed(); }

    ProgramFolder folder;
};

TEST_P(VideoChangeTest, NothingButVideoShowsAndEachVideoStartsAtTheEndOfTheLast) {
    const Case& c = GetParam();
    std::vector<std::string> clips;
    for (const char* clip : c.library.clips) clips.push_back(testDataPath(clip));
    folder.writeLibrary(clips);
    ScopedWineAppVersion version(L"zephyrdesk.exe", c.layout.reportedWindows);
    ASSERT_TRUE(version.set());
    std::optional<ChildProcess> shell = startDevShell(c.layout.name);
    ASSERT_TRUE(shell);
    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);

    const std::vector<Rgb>& palette = videoChangeColours();
    ASSERT_TRUE(waitUntil([&] { return paletteIndex(screenCentrePixel(), palette) >= 0; }, kFirstFrameTimeoutMs))
        << "no video showed";
    const POINT centre{::GetSystemMetrics(SM_CXSCREEN) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2};
    const std::vector<ColourSample> samples = sampleScreenColour(
        centre, palette, kVideoChangeSamplePeriodMs, static_cast<DWORD>((kVideosSeen + 1.5) * kVideoChangeClipMs));
    const ColourChanges changes = findColourChanges(samples);
    EXPECT_LE(changes.longestForeignMs, kLongestForeignMs)
        << "another colour showed for " << changes.longestForeignMs << " ms from " << changes.longestForeignAtMs
        << " ms on";

    const std::vector<double> periods = intervalsBetween(videoStarts(changes, c.library.colourStartsVideo));
    ASSERT_GE(periods.size(), static_cast<std::size_t>(kVideosSeen - 1)) << "videos did not follow each other";
    for (std::size_t i = 0; i < periods.size(); ++i) {
        EXPECT_NEAR(periods[i], kVideoChangeClipMs, kPeriodToleranceMs) << "video " << i + 2 << " after the one before";
    }
    EXPECT_TRUE(program->running());
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    // Windows 10 and 11 24H2, where most wallpapers play.
    for (const DevShellLayout& layout : {kDevShellLayouts[1], kDevShellLayouts[2]}) {
        for (const VideoChangeLibrary& library : videoChangeLibraries()) cases.push_back({layout, library});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LayoutsAndLibraries, VideoChangeTest, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return devShellLayoutTestName(info.param.layout) + "_" + info.param.library.name;
                         });

}  // namespace
