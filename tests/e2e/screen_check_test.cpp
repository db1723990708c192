// The look at the screen in the stand-in shell of each desktop layout, under Wine: the
// wallpaper's window is a child of the shell's, where Direct3D shows nothing, so the
// screen fails every Direct3D path the window tries and passes the copy in memory; the
// trace says so, one line per look. The paused frame and the idle picture then reach the
// screen the same way.

#include "app/hotkey_actions.h"
#include "app/main_window.h"
#include "e2e/desktop_windows.h"
#include "e2e/library_ui.h"
#include "e2e/program_folder.h"
#include "playback/control_panel.h"
#include "support/dev_shell.h"
#include "support/dialog_driver.h"
#include "support/engine_waits.h"
#include "support/screen_colour.h"
#include "support/test_data.h"
#include "support/wine_app_version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kCheckTimeoutMs = 40000;
constexpr Rgb kMagenta{192, 0, 192};
constexpr Rgb kBlack{0, 0, 0};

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

RECT windowBounds(HWND window) {
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    return bounds;
}

// A point of the screen, away from `others`, where the video shows.
std::optional<POINT> pointShowing(const Rgb& colour, const std::vector<RECT>& others) {
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    for (int row = 1; row < 10; ++row) {
        for (int column = 1; column < 10; ++column) {
            const POINT at{width * column / 10, height * row / 10};
            const bool free = std::none_of(others.begin(), others.end(), [&](const RECT& r) { return ::PtInRect(&r, at); });
            if (free && isNear(screenPixel(at.x, at.y), colour)) return at;
        }
    }
    return std::nullopt;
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
    ASSERT_TRUE(waitUntil([] { return isNear(screenCentrePixel(), kMagenta); }, kEngineOpenWaitMs));

    // Paused, the frame stays.
    const HWND mainWindow = findMainWindow();
    const HWND panel = ::FindWindowW(ControlPanel::kClassName, nullptr);
    ASSERT_TRUE(mainWindow && panel);
    ::PostMessageW(mainWindow, WM_HOTKEY, kPlayPauseHotkey, 0);
    ASSERT_TRUE(waitUntil([&] { return windowText(::GetDlgItem(panel, ControlPanel::kPlayId)) == L"播放"; },
                          kCheckTimeoutMs))
        << "not paused";
    EXPECT_TRUE(heldFor([] { return isNear(screenCentrePixel(), kMagenta); }, 1000)) << "the paused frame went";

    // The library emptied: the idle picture (black, no logo is set) where the video was.
    ::PostMessageW(mainWindow, WM_HOTKEY, kShowHideHotkey, 0);
    ASSERT_TRUE(waitUntil([&] { return ::IsWindowVisible(mainWindow) && ::GetForegroundWindow() == mainWindow; },
                          kCheckTimeoutMs));
    const std::optional<POINT> spot = pointShowing(kMagenta, {windowBounds(mainWindow), windowBounds(panel)});
    ASSERT_TRUE(spot) << "no point beside the main window shows the video";
    ASSERT_TRUE(chooseTileMenuItem(program->handle(), ::GetDlgItem(mainWindow, MainWindow::kListId), 1, kRemoveItem))
        << "no tile menu";
    const HWND question = waitForMessageBox(program->id(), kCheckTimeoutMs);
    ASSERT_TRUE(question) << "no question";
    pressDialogButton(question, IDYES);
    EXPECT_TRUE(waitUntil([&] { return isNear(screenPixel(spot->x, spot->y), kBlack); }, kEngineOpenWaitMs))
        << "no idle picture at " << spot->x << "," << spot->y;
    folder.printTraceIfFailed();
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScreenCheckTest, testing::ValuesIn(kDevShellLayouts),
                         [](const testing::TestParamInfo<DevShellLayout>& info) {
                             return devShellLayoutTestName(info.param);
                         });

}  // namespace
