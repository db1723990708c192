// The wallpaper of this process (engine, controller and watch as the program wires them)
// against devshell: what it plays once a host is found, and what it keeps when the host
// is replaced.

#include "app/main_window.h"
#include "app/wallpaper_start.h"
#include "e2e/desktop_windows.h"
#include "globals/globals.h"
#include "playback/control_panel.h"
#include "playback/playback_controller.h"
#include "support/engine_waits.h"
#include "support/test_data.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <optional>

namespace {

// Bounds the waits for a pause and for the shell's replacement; waits in which the engine must
// open a video use kEngineOpenWaitMs instead.
constexpr DWORD kPlayTimeoutMs = 20000;

APlayerState engineState() { return static_cast<APlayerState>(globals().player.getState()); }

class WallpaperResumeTest : public testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        initGlobals();
        // Both still playing when the test looks.
        globals().videoPaths = {testDataPath("solid_blue_160x90_12s.mp4"), testDataPath("solid_magenta_160x90_12s.mp4")};
        // Positions count from 1, so 0 means that no video has been chosen yet; starting the
        // wallpaper then moves on to 1, the blue clip.
        globals().currentIndex = 0;
        ASSERT_TRUE(window.create());
    }
    void TearDown() override {
        // The engine goes while the main window, a fixture member, still exists and before COM is
        // left.
        globals().player.destroy();
        globals().playerHandle = 0;
        ::CoUninitialize();
    }

    MainWindow window;
    ControlPanel panel;
    std::optional<ChildProcess> shell;
};

// This test process reports Windows 7 to itself, whose host is Progman.
TEST_F(WallpaperResumeTest, PausedVideoAndVolumeSurviveAShellRestart) {
    shell = startDevShell(L"win7");
    ASSERT_TRUE(shell);
    Wallpaper wallpaper(window, panel);
    wallpaper.startWallpaper();
    ASSERT_TRUE(pumpMessagesUntil([] { return engineState() == APLAYER_PLAYING; }, kEngineOpenWaitMs));
    EXPECT_EQ(globals().currentIndex, 1);
    APlayer_SetVolume(globals().playerHandle, 37);
    globals().player.pause();
    ASSERT_TRUE(pumpMessagesUntil([] { return engineState() == APLAYER_PAUSED; }, kPlayTimeoutMs));
    const APlayerHandle before = globals().playerHandle;
    const int pausedAt = globals().player.getPosition();
    const HWND oldProgman = findProgman();

    auto restart = ChildProcess::start(DEVSHELL_EXE_PATH_W, {L"--restart"});
    ASSERT_TRUE(restart);
    ASSERT_TRUE(pumpMessagesUntil([&] { return !restart->running(); }, kPlayTimeoutMs));

    // The same engine, moved into the new desktop, paused where it was.
    ASSERT_TRUE(pumpMessagesUntil(
        [&] {
            const HWND progman = findProgman();
            return progman && progman != oldProgman && ::GetParent(globals().player.getWindow()) == progman;
        },
        kPlayTimeoutMs));
    EXPECT_EQ(globals().playerHandle, before);
    EXPECT_EQ(engineState(), APLAYER_PAUSED);
    EXPECT_EQ(globals().player.getPosition(), pausedAt);
    EXPECT_EQ(globals().currentIndex, 1);
    EXPECT_EQ(globals().player.getVolume(), 37);
}

TEST_F(WallpaperResumeTest, VideoChosenBeforeTheShellCameIsTheOneThatPlays) {
    Wallpaper wallpaper(window, panel);
    wallpaper.startWallpaper();
    // Without a shell there is no host and hence no engine, so the choice of video 2 below has to
    // be remembered until one is found.
    EXPECT_EQ(globals().playerHandle, 0u);
    playVideoAt(2);

    shell = startDevShell(L"win7");
    ASSERT_TRUE(shell);
    ASSERT_TRUE(pumpMessagesUntil([] { return engineState() == APLAYER_PLAYING; }, kEngineOpenWaitMs));
    EXPECT_EQ(globals().currentIndex, 2);
}

}  // namespace
