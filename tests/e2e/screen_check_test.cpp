// The look at the screen in the stand-in shell of each desktop layout, under Wine: the
// wallpaper's window is a child of the shell's, where Direct3D shows nothing, so the
// screen fails every Direct3D path the window tries and passes the copy in memory; the
// trace says so, one line per look.

#include "e2e/desktop_windows.h"
#include "e2e/program_folder.h"
#include "support/dev_shell.h"
#include "support/engine_waits.h"
#include "support/screen_colour.h"
#include "support/test_data.h"
#include "support/wine_app_version.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kCheckTimeoutMs = 40000;
constexpr Rgb kMagenta{192, 0, 192};

const char* const kDirect3DPaths[] = {"DirectComposition", "flip-model swap chain (discard)",
                                      "flip-model swap chain (sequential)", "blt-model swap chain (discard)"};

std::vector<std::string> screenCheckLines(const std::string& trace) {
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.find("screen check, ") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

bool anyLineHas(const std::vector<std::string>& lines, const std::string& a, const std::string& b = {}) {
    for (const std::string& line : lines) {
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    }
    return false;
}

class ScreenCheckTest : public testing::TestWithParam<DevShellLayout> {};

TEST_P(ScreenCheckTest, TheScreenFailsDirect3DInTheShellsWindowAndPassesTheCopyInMemory) {
    const DevShellLayout& layout = GetParam();
    ScopedWineAppVersion version(L"zephyrdesk.exe", layout.reportedWindows);
    ASSERT_TRUE(version.set());
    ProgramFolder folder;
    folder.writeLibrary({testDataPath("solid_magenta_160x90_12s.mp4")});
    folder.keepTrace();
    std::optional<ChildProcess> shell = startDevShell(layout.name);
    ASSERT_TRUE(shell);
    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);

    std::vector<std::string> lines;
    const bool settled = waitUntil(
        [&] {
            lines = screenCheckLines(folder.trace());
            return anyLineHas(lines, "the window keeps");
        },
        kCheckTimeoutMs);
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    ASSERT_TRUE(settled) << "no look at the screen settled a path";

    ASSERT_TRUE(anyLineHas(lines, "(a child window): paths to try: "));
    // Every Direct3D path the window was to try failed: not shown, or not made here.
    for (const char* path : kDirect3DPaths) {
        if (!anyLineHas(lines, "paths to try: ", path)) continue;
        EXPECT_TRUE(anyLineHas(lines, std::string(path) + " not shown") ||
                    anyLineHas(lines, std::string("making the output of ") + path + " failed"))
            << path;
        EXPECT_FALSE(anyLineHas(lines, std::string(path) + " shown")) << path;
    }
    EXPECT_TRUE(anyLineHas(lines, "copy in memory through the", " shown (") &&
                anyLineHas(lines, "copy in memory", "; the window keeps it"));
    EXPECT_FALSE(anyLineHas(lines, "no path showed"));
    // And the screen shows the video.
    EXPECT_TRUE(waitUntil([] { return isNear(screenCentrePixel(), kMagenta); }, kEngineOpenWaitMs));
    folder.printTraceIfFailed();
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScreenCheckTest, testing::ValuesIn(kDevShellLayouts),
                         [](const testing::TestParamInfo<DevShellLayout>& info) {
                             return devShellLayoutTestName(info.param);
                         });

}  // namespace
