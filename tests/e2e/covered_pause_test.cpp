// The wallpaper of this process (engine, controller and the watches as the program wires
// them) on the stand-in desktop, while a window of another program covers it, the session
// is locked or the display goes dark: it holds still, and goes on where it was.

#include "app/main_window.h"
#include "app/wallpaper_start.h"
#include "desktop/visibility_watch.h"
#include "e2e/desktop_windows.h"
#include "globals/globals.h"
#include "playback/control_panel.h"
#include "playback/playback_controller.h"
#include "support/engine_waits.h"
#include "support/test_data.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <wtsapi32.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kTimeoutMs = 20000;

int engineState() { return globals().player.getState(); }
bool enginePlays() { return engineState() == APLAYER_PLAYING; }
bool enginePaused() { return engineState() == APLAYER_PAUSED; }

// How long the wallpaper took to react, for the log: the goal (half a second) is
// measured by the benchmark, not asserted here.
void reportLatency(const char* what, ULONGLONG since) {
    std::printf("%s after %llu ms\n", what, static_cast<unsigned long long>(::GetTickCount64() - since));
}

class CoveredPauseTest : public testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        initGlobals();
        globals().currentIndex = 0;
        letHiddenVideosGoAfter(PlaybackControllerSetup{}.releaseHiddenAfterMs);
        shell = startDevShell(L"win7");  // this test process reports Windows 7 to itself
        ASSERT_TRUE(shell);
        ASSERT_TRUE(window.create());
    }

    void letHiddenVideosGoAfter(UINT milliseconds) {
        resetPlaybackController({nullptr, milliseconds});
        setNowPlayingListener([this](const std::string& path) { nowPlaying.push_back(path); });
        setPlayingListener([this](bool playing) { buttonShows.push_back(playing); });
    }
    void TearDown() override {
        setNowPlayingListener({});
        setPlayingListener({});
        globals().player.destroy();
        globals().playerHandle = 0;
        ::CoUninitialize();
    }

    void startPlaying(std::vector<std::string> library) {
        globals().videoPaths = std::move(library);
        wallpaper.emplace(window, panel);
        wallpaper->startWallpaper();
        ASSERT_TRUE(pumpMessagesUntil(enginePlays, kEngineOpenWaitMs));
    }

    std::optional<ChildProcess> coverTheScreen() {
        std::optional<ChildProcess> cover = ChildProcess::start(COVER_WINDOW_EXE_W, {L"maximized"});
        if (cover && !waitForWindow(L"ZephyrDeskTestCover", nullptr, kTimeoutMs)) return std::nullopt;
        return cover;
    }

    static HWND visibilityWatch() { return ::FindWindowW(VisibilityWatch::kClassName, nullptr); }

    void sendSessionChange(WPARAM event) { ::SendMessageW(visibilityWatch(), WM_WTSSESSION_CHANGE, event, 0); }

    void sendDisplayState(DWORD state) { sendPowerSetting(GUID_CONSOLE_DISPLAY_STATE, state); }

    void sendPowerSetting(const GUID& setting, DWORD state) {
        POWERBROADCAST_SETTING change{};
        change.PowerSetting = setting;
        change.DataLength = sizeof(DWORD);
        *reinterpret_cast<DWORD*>(change.Data) = state;
        ::SendMessageW(visibilityWatch(), WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&change));
    }

    MainWindow window;
    ControlPanel panel;
    std::optional<ChildProcess> shell;
    std::optional<Wallpaper> wallpaper;
    std::vector<std::string> nowPlaying;
    std::vector<bool> buttonShows;
};

TEST_F(CoveredPauseTest, AMaximisedWindowHoldsTheVideoWhereItWasUntilItCloses) {
    startPlaying({testDataPath("solid_blue_160x90_12s.mp4"), testDataPath("solid_magenta_160x90_12s.mp4")});
    ASSERT_TRUE(pumpMessagesUntil([] { return globals().player.getPosition() > 0; }, kTimeoutMs));

    std::optional<ChildProcess> cover = coverTheScreen();
    ASSERT_TRUE(cover);
    ULONGLONG since = ::GetTickCount64();
    ASSERT_TRUE(pumpMessagesUntil(enginePaused, kTimeoutMs)) << engineState();
    reportLatency("paused", since);
    const int pausedAt = globals().player.getPosition();
    EXPECT_GT(pausedAt, 0);
    pumpMessagesUntil([] { return false; }, 1000);
    EXPECT_TRUE(enginePaused());

    cover->kill();
    since = ::GetTickCount64();
    ASSERT_TRUE(pumpMessagesUntil(enginePlays, kEngineOpenWaitMs)) << engineState();
    reportLatency("playing", since);
    EXPECT_EQ(globals().currentIndex, 1);
    const int resumedAt = globals().player.getPosition();
    // On from the frame where it stopped, not from the start, where the engine can seek
    // (Wine 8's player cannot, and restarts a paused video from its start when it
    // resumes). Probed last: after such a seek Wine's player was seen never to confirm
    // a pause.
    globals().player.setPosition(9000);
    if (pumpMessagesUntil([] { return globals().player.getPosition() >= 8500; }, 1500)) {
        EXPECT_GE(resumedAt, pausedAt - 100);
    } else {
        std::printf("the engine cannot seek here: the resume position is not checked\n");
    }
    EXPECT_EQ(nowPlaying.size(), 1u);
    // The pause was ours: the play button never offered to play.
    for (bool shown : buttonShows) EXPECT_TRUE(shown);
}

// Covered for long, the video is let go (the engine holds no file), and comes back with
// the same video once the desktop shows; a press of play/pause meanwhile is kept. (The
// program lets it go after 15 s; here after 2 s.)
TEST_F(CoveredPauseTest, ALongCoverLetsTheVideoGoAndUncoveringOpensItAgain) {
    constexpr UINT kLetGoAfterMs = 2000;
    letHiddenVideosGoAfter(kLetGoAfterMs);
    startPlaying({testDataPath("solid_blue_160x90_12s.mp4"), testDataPath("solid_magenta_160x90_12s.mp4")});
    std::optional<ChildProcess> cover = coverTheScreen();
    ASSERT_TRUE(cover);
    ASSERT_TRUE(pumpMessagesUntil(enginePaused, kTimeoutMs)) << engineState();
    ASSERT_TRUE(pumpMessagesUntil([] { return engineState() == APLAYER_IDLE; }, kLetGoAfterMs + kTimeoutMs))
        << engineState();
    pumpMessagesUntil([] { return false; }, 1000);
    EXPECT_EQ(engineState(), APLAYER_IDLE) << "opened again while still covered";
    EXPECT_EQ(globals().currentIndex, 1);

    cover->kill();
    ASSERT_TRUE(pumpMessagesUntil(enginePlays, kEngineOpenWaitMs)) << engineState();
    EXPECT_EQ(globals().currentIndex, 1);
    EXPECT_EQ(nowPlaying, (std::vector<std::string>{testDataPath("solid_blue_160x90_12s.mp4"),
                                                    testDataPath("solid_blue_160x90_12s.mp4")}));
    for (bool shown : buttonShows) EXPECT_TRUE(shown);

    // Let go again, then paused by the user while covered: it comes back paused.
    cover = coverTheScreen();
    ASSERT_TRUE(cover);
    ASSERT_TRUE(pumpMessagesUntil([] { return engineState() == APLAYER_IDLE; }, kLetGoAfterMs + kTimeoutMs))
        << engineState();
    togglePlayPause();
    EXPECT_FALSE(buttonShows.back());
    cover->kill();
    EXPECT_TRUE(pumpMessagesUntil(enginePaused, kEngineOpenWaitMs)) << engineState();
    EXPECT_TRUE(userPausedPlayback());
}

TEST_F(CoveredPauseTest, AUserPauseBeforeCoveringIsKeptAfterIt) {
    startPlaying({testDataPath("solid_blue_160x90_12s.mp4")});
    togglePlayPause();
    ASSERT_TRUE(pumpMessagesUntil(enginePaused, kTimeoutMs));

    std::optional<ChildProcess> cover = coverTheScreen();
    ASSERT_TRUE(cover);
    pumpMessagesUntil([] { return false; }, 2000);
    cover->kill();
    pumpMessagesUntil([] { return false; }, 2000);
    EXPECT_TRUE(enginePaused()) << engineState();
    ASSERT_FALSE(buttonShows.empty());
    EXPECT_FALSE(buttonShows.back());
    EXPECT_TRUE(userPausedPlayback());

    togglePlayPause();
    EXPECT_TRUE(pumpMessagesUntil(enginePlays, kTimeoutMs));
}

// Locking the session, turning the display off, a remote session and battery saver hold
// the video; any number of such pauses leave the end of each video to be followed by
// exactly one next video, and none of them shows on the play button.
TEST_F(CoveredPauseTest, LockDarkDisplayRemoteSessionAndBatterySaverHoldTheVideoAndEachEndStillStepsOnce) {
    // The first still plays once the pauses are over.
    const std::string blue = testDataPath("solid_blue_160x90_12s.mp4");
    const std::string teal = testDataPath("solid_teal_160x90_1s.mp4");
    startPlaying({blue, teal});
    ASSERT_TRUE(visibilityWatch());

    const struct {
        const char* name;
        std::function<void()> hide, show;
    } cases[] = {
        {"locked", [&] { sendSessionChange(WTS_SESSION_LOCK); }, [&] { sendSessionChange(WTS_SESSION_UNLOCK); }},
        {"switched away", [&] { sendSessionChange(WTS_CONSOLE_DISCONNECT); },
         [&] { sendSessionChange(WTS_CONSOLE_CONNECT); }},
        {"display off", [&] { sendDisplayState(0); }, [&] { sendDisplayState(1); }},
        {"remote session", [&] { sendSessionChange(WTS_REMOTE_CONNECT); },
         [&] { sendSessionChange(WTS_CONSOLE_CONNECT); }},
        {"battery saver", [&] { sendPowerSetting(VisibilityWatch::kPowerSavingStatus, 1); },
         [&] { sendPowerSetting(VisibilityWatch::kPowerSavingStatus, 0); }},
        {"energy saver", [&] { sendPowerSetting(VisibilityWatch::kEnergySaverStatus, 2); },
         [&] { sendPowerSetting(VisibilityWatch::kEnergySaverStatus, 0); }},
    };
    for (const auto& c : cases) {
        c.hide();
        EXPECT_TRUE(pumpMessagesUntil(enginePaused, kTimeoutMs)) << c.name << ": " << engineState();
        c.show();
        EXPECT_TRUE(pumpMessagesUntil(enginePlays, kTimeoutMs)) << c.name << ": " << engineState();
    }
    EXPECT_EQ(globals().currentIndex, 1);

    // The first video runs to its end, the second plays and ends too: one step each.
    ASSERT_TRUE(pumpMessagesUntil([] { return globals().currentIndex == 2; }, videoEndWaitMs(kLongClipMs)));
    ASSERT_TRUE(pumpMessagesUntil([&] { return nowPlaying.size() >= 3; }, videoEndWaitMs(1000)));
    pumpMessagesUntil([] { return false; }, 500);
    EXPECT_EQ(nowPlaying, (std::vector<std::string>{blue, teal, blue}));
    for (bool shown : buttonShows) EXPECT_TRUE(shown);
}

// Held for a remote session, the user's pause still wins: it stays paused when the
// session is back on the console, and the button says so throughout.
TEST_F(CoveredPauseTest, TheUsersPauseOutlastsARemoteSession) {
    startPlaying({testDataPath("solid_blue_160x90_12s.mp4")});
    sendSessionChange(WTS_REMOTE_CONNECT);
    ASSERT_TRUE(pumpMessagesUntil(enginePaused, kTimeoutMs)) << engineState();
    togglePlayPause();
    EXPECT_FALSE(buttonShows.back());
    sendSessionChange(WTS_CONSOLE_CONNECT);
    pumpMessagesUntil([] { return false; }, 1500);
    EXPECT_TRUE(enginePaused()) << engineState();
    EXPECT_FALSE(buttonShows.back());
    togglePlayPause();
    EXPECT_TRUE(pumpMessagesUntil(enginePlays, kTimeoutMs)) << engineState();
}

}  // namespace
