// The real program on two monitors, on each stand-in desktop layout: the wallpaper on the
// primary monitor alone until "所有显示器" is chosen, then the same video on both, each
// monitor with a video window of its own in the shell's host; the choice kept in the
// settings file for the next start, and undone again.

#include "app/main_window.h"
#include "e2e/desktop_windows.h"
#include "e2e/program_folder.h"
#include "e2e/two_screens.h"
#include "support/test_data.h"
#include "support/wine_app_version.h"
#include "util/file_io.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <optional>

namespace {

constexpr DWORD kTimeoutMs = 20000;
// How long a screen that must stay without the video is watched.
constexpr DWORD kStaysBareMs = 1500;
constexpr Rgb kBlue{32, 96, 224};

bool shows(POINT at, const Rgb& colour, DWORD timeoutMs = kTimeoutMs) {
    return waitUntil([&] { return isNear(screenPixel(at.x, at.y), colour); }, timeoutMs);
}

bool leaves(POINT at, const Rgb& colour) {
    return waitUntil([&] { return !isNear(screenPixel(at.x, at.y), colour); }, kTimeoutMs);
}

RECT screenRectOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

class TwoScreensProgramTest : public testing::TestWithParam<DevShellLayout> {
protected:
    void SetUp() override {
        const std::optional<TwoMonitors> found = twoMonitors();
        if (!found) GTEST_SKIP() << kNeedsTwoMonitors;
        monitors = *found;
        folder.writeLibrary({testDataPath("solid_blue_160x90_12s.mp4")});
        folder.keepTrace();
    }
    void TearDown() override {
        folder.printTraceIfFailed();
    }

    void choose(UINT command) {
        ::PostMessageW(findMainWindow(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }

    std::string settings() const { return readWholeFile(folder.file(L"rovedurarazi.ini")); }

    // Each monitor has one video window of the engine, in the layout's host, filling it.
    void expectAVideoWindowPerMonitor(const std::wstring& layout) {
        const std::vector<HWND> videos = videoWindows();
        ASSERT_EQ(videos.size(), 2u) << videoWindowsFound();
        const HWND host = expectedHost(layout, findProgman());
        for (HWND video : videos) EXPECT_EQ(::GetParent(video), host) << videoWindowsFound();
        const bool firstOnPrimary = sameRect(screenRectOf(videos[0]), monitors.primary);
        const HWND onPrimary = firstOnPrimary ? videos[0] : videos[1];
        const HWND onOther = firstOnPrimary ? videos[1] : videos[0];
        EXPECT_TRUE(sameRect(screenRectOf(onPrimary), monitors.primary)) << describe(screenRectOf(onPrimary));
        EXPECT_TRUE(sameRect(screenRectOf(onOther), monitors.other)) << describe(screenRectOf(onOther));
        if (layout == L"win11") {
            // Both layered, behind the icon view and in front of the static wallpaper.
            const HWND progman = findProgman();
            const HWND icons = ::FindWindowExW(progman, nullptr, L"SHELLDLL_DefView", nullptr);
            const HWND worker = ::FindWindowExW(progman, nullptr, L"WorkerW", nullptr);
            EXPECT_EQ(::GetWindow(icons, GW_HWNDNEXT), onPrimary);
            EXPECT_EQ(::GetWindow(onPrimary, GW_HWNDNEXT), onOther);
            EXPECT_EQ(::GetWindow(onOther, GW_HWNDNEXT), worker);
            EXPECT_TRUE(::GetWindowLongPtrW(onOther, GWL_EXSTYLE) & WS_EX_LAYERED);
        }
    }

    TwoMonitors monitors{};
    ProgramFolder folder;
};

TEST_P(TwoScreensProgramTest, EveryMonitorOnceChosenAndAfterARestartUntilUnchosen) {
    const DevShellLayout& layout = GetParam();
    // Windows 7 is the prefix's own: Wine 8 told "win7" for one program reports a server
    // (Windows Server 2008 R2), which attaches as Windows 10 does.
    std::optional<ScopedWineAppVersion> version;
    if (std::wstring(layout.name) != L"win7") {
        version.emplace(L"zephyrdesk.exe", layout.reportedWindows);
        ASSERT_TRUE(version->set());
    }
    std::optional<ChildProcess> shell = startDevShell(layout.name);
    ASSERT_TRUE(shell);
    const POINT primary = centreOf(monitors.primary), other = centreOf(monitors.other);

    // No choice stored: the primary monitor alone, as with one monitor.
    std::optional<ChildProcess> program = folder.startProgram();
    ASSERT_TRUE(program);
    EXPECT_TRUE(shows(primary, kBlue)) << colourAt(primary);
    EXPECT_FALSE(shows(other, kBlue, kStaysBareMs)) << "the other monitor shows the video unasked";
    EXPECT_EQ(videoWindows().size(), 1u) << videoWindowsFound();

    // Chosen: both at once, and stored.
    choose(MainWindow::kAllMonitorsCommand);
    EXPECT_TRUE(shows(other, kBlue)) << colourAt(other);
    EXPECT_TRUE(shows(primary, kBlue)) << colourAt(primary);
    expectAVideoWindowPerMonitor(layout.name);
    EXPECT_NE(settings().find(allMonitorsLine(true) + "\r\n"), std::string::npos) << settings();

    // The next start plays on both monitors from the first.
    choose(MainWindow::kExitCommand);
    ASSERT_EQ(program->waitForExit(kTimeoutMs), 0u);
    program = folder.startProgram();
    ASSERT_TRUE(program);
    EXPECT_TRUE(shows(other, kBlue)) << colourAt(other);
    EXPECT_TRUE(shows(primary, kBlue)) << colourAt(primary);
    expectAVideoWindowPerMonitor(layout.name);

    // Unchosen: the other monitor gets the shell's own wallpaper back.
    choose(MainWindow::kAllMonitorsCommand);
    EXPECT_TRUE(leaves(other, kBlue)) << colourAt(other);
    EXPECT_FALSE(shows(other, kBlue, kStaysBareMs)) << colourAt(other);
    EXPECT_TRUE(shows(primary, kBlue)) << colourAt(primary);
    EXPECT_EQ(videoWindows().size(), 1u) << videoWindowsFound();
    EXPECT_NE(settings().find(allMonitorsLine(false) + "\r\n"), std::string::npos) << settings();
    choose(MainWindow::kExitCommand);
    EXPECT_EQ(program->waitForExit(kTimeoutMs), 0u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TwoScreensProgramTest, testing::ValuesIn(kDevShellLayouts),
                         [](const testing::TestParamInfo<DevShellLayout>& info) {
                             return devShellLayoutTestName(info.param);
                         });

}  // namespace
