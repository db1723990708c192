// The wallpaper of this process on two monitors (engine, controller and the watches as the
// program wires them, on the stand-in desktop): a window of another program covering one
// monitor leaves the video playing on the other and that monitor undrawn, both covered
// hold it still; after a display change every monitor gets its picture back at once.

#include "app/main_window.h"
#include "app/wallpaper_start.h"
#include "e2e/desktop_windows.h"
#include "e2e/two_screens.h"
#include "globals/globals.h"
#include "playback/control_panel.h"
#include "playback/playback_controller.h"
#include "support/test_data.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kTimeoutMs = 20000;
// Long enough for the window events to settle and the visibility to be checked again.
constexpr DWORD kSettleMs = 1500;
constexpr Rgb kBlue{32, 96, 224};
constexpr Rgb kMagenta{192, 0, 192};

int engineState() { return globals().player.getState(); }
bool enginePlays() { return engineState() == APLAYER_PLAYING; }
bool enginePaused() { return engineState() == APLAYER_PAUSED; }

bool shows(POINT at, const Rgb& colour, DWORD timeoutMs = kTimeoutMs) {
    return pumpMessagesUntil([&] { return isNear(screenPixel(at.x, at.y), colour); }, timeoutMs);
}

class TwoScreensWallpaperTest : public testing::Test {
protected:
    void SetUp() override {
        const std::optional<TwoMonitors> found = twoMonitors();
        if (!found) GTEST_SKIP() << kNeedsTwoMonitors;
        monitors = *found;
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        comStarted = true;
        initGlobals();
        globals().currentIndex = 0;
        shell = startDevShell(L"win7");  // this test process reports Windows 7 to itself
        ASSERT_TRUE(shell);
        ASSERT_TRUE(window.create());
    }
    void TearDown() override {
        if (!comStarted) return;
        globals().player.destroy();
        globals().playerHandle = 0;
        ::CoUninitialize();
    }

    void startOnBothMonitors(std::vector<std::string> library) {
        globals().videoPaths = std::move(library);
        wallpaper.emplace(window, panel);
        wallpaper->setAllMonitors(true);
        wallpaper->startWallpaper();
        ASSERT_TRUE(pumpMessagesUntil(enginePlays, kTimeoutMs));
    }

    // A maximised window of another program on the monitor, with a hole at its centre
    // through which the wallpaper stays in sight.
    static std::optional<ChildProcess> cover(const RECT& monitor, bool hole) {
        const POINT at = centreOf(monitor);
        std::vector<std::wstring> arguments{L"maximized", std::to_wstring(at.x), std::to_wstring(at.y)};
        if (hole) arguments.push_back(L"hole");
        std::optional<ChildProcess> cover = ChildProcess::start(COVER_WINDOW_EXE_W, arguments);
        if (!cover) return std::nullopt;
        // The test's own windows must not be what it finds: wait for one whose process is the cover's.
        const bool up = pumpMessagesUntil(
            [&] {
                for (HWND w = ::FindWindowW(L"ZephyrDeskTestCover", nullptr); w;
                     w = ::FindWindowExW(nullptr, w, L"ZephyrDeskTestCover", nullptr)) {
                    DWORD process = 0;
                    ::GetWindowThreadProcessId(w, &process);
                    if (process == cover->id() && ::IsWindowVisible(w)) return true;
                }
                return false;
            },
            kTimeoutMs);
        if (!up) return std::nullopt;
        pumpMessagesUntil([] { return false; }, kSettleMs);
        return cover;
    }

    TwoMonitors monitors{};
    bool comStarted = false;
    MainWindow window;
    ControlPanel panel;
    std::optional<ChildProcess> shell;
    std::optional<Wallpaper> wallpaper;
};

TEST_F(TwoScreensWallpaperTest, OneMonitorCoveredIsNotDrawnAndTheOtherPlaysOnBothCoveredHold) {
    startOnBothMonitors({testDataPath("solid_blue_160x90_12s.mp4"), testDataPath("solid_magenta_160x90_12s.mp4")});
    const POINT primary = centreOf(monitors.primary), other = centreOf(monitors.other);
    ASSERT_TRUE(shows(primary, kBlue)) << colourAt(primary);
    ASSERT_TRUE(shows(other, kBlue)) << colourAt(other);

    // The primary covered (all but a hole at its centre, where its video stays in sight):
    // the video plays on, and only the other monitor gets its frames.
    std::optional<ChildProcess> primaryCover = cover(monitors.primary, true);
    ASSERT_TRUE(primaryCover);
    EXPECT_TRUE(enginePlays()) << engineState();
    playNext();
    EXPECT_TRUE(shows(other, kMagenta)) << colourAt(other);
    EXPECT_FALSE(shows(primary, kMagenta, kSettleMs)) << "the covered monitor was drawn: " << colourAt(primary);
    EXPECT_TRUE(enginePlays()) << engineState();

    // Both covered: nobody can see the wallpaper, the video holds still.
    std::optional<ChildProcess> otherCover = cover(monitors.other, false);
    ASSERT_TRUE(otherCover);
    EXPECT_TRUE(pumpMessagesUntil(enginePaused, kTimeoutMs)) << engineState();

    // One shows again: the video goes on.
    otherCover->kill();
    EXPECT_TRUE(pumpMessagesUntil(enginePlays, kTimeoutMs)) << engineState();

    // Uncovered, the primary gets the picture it missed.
    primaryCover->kill();
    EXPECT_TRUE(shows(primary, kMagenta, 2000)) << colourAt(primary);
    EXPECT_EQ(globals().currentIndex, 2);
}

// The shell stretches its windows over the monitors some time after a display change
// (here it moves its host, as when a monitor was added left of the others): within a
// second every monitor has its video window where it belongs again.
TEST_F(TwoScreensWallpaperTest, EveryMonitorHasItsPictureBackWithinASecondOfADisplayChange) {
    startOnBothMonitors({testDataPath("solid_blue_160x90_12s.mp4")});
    const HWND progman = findProgman();
    ASSERT_TRUE(progman);
    const auto placedOnMonitors = [&] {
        std::vector<RECT> placed;
        for (HWND video : videoWindows()) {
            RECT r{};
            ::GetWindowRect(video, &r);
            placed.push_back(r);
        }
        return placed.size() == 2 && sameRect(placed[0], monitors.primary) && sameRect(placed[1], monitors.other);
    };
    ASSERT_TRUE(pumpMessagesUntil(placedOnMonitors, kTimeoutMs)) << videoWindowsFound();

    RECT host{};
    ::GetWindowRect(progman, &host);
    ASSERT_TRUE(::SetWindowPos(progman, nullptr, host.left - 200, host.top - 100, host.right - host.left + 200,
                               host.bottom - host.top + 100, SWP_NOZORDER | SWP_NOACTIVATE));
    ::SendNotifyMessageW(HWND_BROADCAST, WM_DISPLAYCHANGE, 24, MAKELPARAM(::GetSystemMetrics(SM_CXSCREEN),
                                                                         ::GetSystemMetrics(SM_CYSCREEN)));
    const ULONGLONG since = ::GetTickCount64();
    EXPECT_TRUE(pumpMessagesUntil(placedOnMonitors, 1000)) << videoWindowsFound();
    std::printf("back on both monitors after %llu ms\n", static_cast<unsigned long long>(::GetTickCount64() - since));
    const POINT primary = centreOf(monitors.primary), other = centreOf(monitors.other);
    EXPECT_TRUE(shows(primary, kBlue, 1000)) << colourAt(primary);
    EXPECT_TRUE(shows(other, kBlue, 1000)) << colourAt(other);
}

}  // namespace
