#include "playback/playback_controller.h"

#include "aplayer_test_support.h"
#include "globals/globals.h"

#include <gtest/gtest.h>
#include <objbase.h>

namespace {

constexpr DWORD kStateTimeoutMs = 10000;

class PlaybackControllerTest : public testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        initGlobals();
        globals().currentIndex = 0;
        setNowPlayingListener([this](const std::string& path) { nowPlaying.push_back(path); });
        setPlayingListener([this](bool playing) { playingReports.push_back(playing); });
    }
    void TearDown() override {
        setNowPlayingListener({});
        setPlayingListener({});
        globals().player.destroy();
        globals().playerHandle = 0;
        ::CoUninitialize();
    }

    void useLibrary(std::vector<std::string> paths) { globals().videoPaths = std::move(paths); }

    std::vector<std::string> nowPlaying;
    std::vector<bool> playingReports;
    const std::string missing = "Z:\\no\\such\\folder\\gone.mp4";
    const std::string teal = testDataFile("solid_teal_160x90_1s.mp4");
    const std::string orange = testDataFile("solid_orange_320x180_2s.mp4");
};

TEST_F(PlaybackControllerTest, EndOfVideoAdvancesOnceSkippingOneMissingFile) {
    struct Case {
        std::vector<std::string> library;
        int current, expected;
    } cases[] = {
        {{missing, teal, orange}, 3, 2},    // video 1 missing: 2 opens
        {{missing, missing, orange}, 3, 2},  // both missing: 2 is opened anyway
        {{teal, orange}, 1, 2},
        {{teal}, 1, 1},                      // one video plays over and over
    };
    for (const Case& c : cases) {
        useLibrary(c.library);
        globals().currentIndex = c.current;
        onEngineStateChanged(APLAYER_ENDED, APLAYER_IDLE);
        EXPECT_EQ(globals().currentIndex, c.expected);
    }
}

TEST_F(PlaybackControllerTest, OtherNotificationsDoNotAdvance) {
    useLibrary({teal, orange});
    globals().currentIndex = 1;
    const std::pair<int, int> pairs[] = {{0, 6}, {6, 5}, {5, 0}, {3, 5}, {5, 3}, {2, 3}};
    for (const auto& [previous, next] : pairs) {
        onEngineStateChanged(previous, next);
        EXPECT_EQ(globals().currentIndex, 1) << previous << "->" << next;
    }
}

TEST_F(PlaybackControllerTest, NextAndPreviousWrapAndReportTheVideo) {
    const std::string rain = "C:\\clips\\rain.mp4";
    useLibrary({teal, orange, rain});
    globals().currentIndex = 3;
    playNext();
    EXPECT_EQ(globals().currentIndex, 1);
    playPrevious();
    EXPECT_EQ(globals().currentIndex, 3);
    EXPECT_EQ(nowPlaying, (std::vector<std::string>{teal, rain}));
}

TEST_F(PlaybackControllerTest, NothingToOpenLeavesEverythingAlone) {
    useLibrary({});
    playNext();
    playPrevious();
    onEngineStateChanged(APLAYER_ENDED, APLAYER_IDLE);
    EXPECT_EQ(globals().currentIndex, 0);
    EXPECT_TRUE(nowPlaying.empty());

    useLibrary({teal});
    playPrevious();  // nothing has played yet
    EXPECT_EQ(globals().currentIndex, 0);
}

TEST_F(PlaybackControllerTest, PausedAndPlayingStatesReachThePlayButton) {
    useLibrary({teal});
    globals().currentIndex = 1;
    const std::pair<int, int> pairs[] = {{5, 3}, {2, 3}, {4, 5}, {3, 5}, {0, 1}, {5, 2}, {5, 6}, {6, 0}, {1, 4}};
    for (const auto& [previous, next] : pairs) onEngineStateChanged(previous, next);
    EXPECT_EQ(playingReports, (std::vector<bool>{false, false, true, true}));
}

TEST_F(PlaybackControllerTest, ToggleResumesWhenPausedAndPausesOtherwise) {
    globals().player.create(nullptr, 0, 0, 320, 180, 0, reinterpret_cast<INT_PTR>(&onEngineStateChanged));
    useLibrary({orange});
    playVideoAt(1);
    ASSERT_TRUE(pumpUntil([] { return globals().player.getState() == APLAYER_PLAYING; }, kStateTimeoutMs));

    togglePlayPause();
    EXPECT_TRUE(pumpUntil([] { return globals().player.getState() == APLAYER_PAUSED; }, kStateTimeoutMs));
    togglePlayPause();
    EXPECT_TRUE(pumpUntil([] { return globals().player.getState() == APLAYER_PLAYING; }, kStateTimeoutMs));
    // The engine's own notifications told the play button each change.
    EXPECT_TRUE(pumpUntil([&] { return playingReports.size() >= 3; }, kStateTimeoutMs));
    EXPECT_EQ(playingReports, (std::vector<bool>{true, false, true}));
}

}  // namespace
