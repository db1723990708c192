#include "playback/playback_controller.h"

#include "aplayer_test_support.h"
#include "globals/globals.h"
#include "temp_folder.h"
#include "util/ansi_text.h"
#include "util/file_io.h"

#include <gtest/gtest.h>
#include <objbase.h>

namespace {

constexpr DWORD kStateTimeoutMs = 10000;
// Long enough for an unplayable file to be opened and given up on several times over.
constexpr DWORD kSettleMs = 3000;

class PlaybackControllerTest : public testing::Test {
protected:
    void SetUp() override {
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        initGlobals();
        globals().currentIndex = 0;
        setNowPlayingListener([this](const std::string& path) { nowPlaying.push_back(path); });
        setPlayingListener([this](bool playing) { playingReports.push_back(playing); });
        setNothingPlayableListener([this] { ++nothingPlayable; });
    }
    void TearDown() override {
        setNowPlayingListener({});
        setPlayingListener({});
        setNothingPlayableListener({});
        globals().player.destroy();
        globals().playerHandle = 0;
        ::CoUninitialize();
    }

    void useLibrary(std::vector<std::string> paths) { globals().videoPaths = std::move(paths); }

    void createEngine() {
        globals().player.create(nullptr, 0, 0, 320, 180, 0, reinterpret_cast<INT_PTR>(&onEngineStateChanged));
        ASSERT_NE(globals().playerHandle, 0u);
    }

    static bool waitForState(int state) {
        return pumpUntil([&] { return globals().player.getState() == state; }, kStateTimeoutMs);
    }

    std::vector<std::string> nowPlaying;
    std::vector<bool> playingReports;
    int nothingPlayable = 0;
    const std::string missing = "Z:\\no\\such\\folder\\gone.mp4";
    const std::string corrupt = testDataFile("not_a_video.mp4");
    const std::string teal = testDataFile("solid_teal_160x90_1s.mp4");
    const std::string orange = testDataFile("solid_orange_320x180_2s.mp4");
};

TEST_F(PlaybackControllerTest, EndOfVideoAdvancesOnceSkippingMissingFiles) {
    struct Case {
        std::vector<std::string> library;
        int current, expected;
    } cases[] = {
        {{missing, teal, orange}, 3, 2},    // video 1 missing: 2 opens
        {{missing, missing, orange}, 3, 3},  // both missing: past them, back to 3
        {{teal, orange}, 1, 2},
        {{teal}, 1, 1},                      // one video plays over and over
    };
    for (const Case& c : cases) {
        useLibrary(c.library);
        globals().currentIndex = c.current;
        nowPlaying.clear();
        onEngineStateChanged(APLAYER_ENDED, APLAYER_IDLE);
        EXPECT_EQ(globals().currentIndex, c.expected);
        EXPECT_EQ(nowPlaying, std::vector<std::string>{c.library[c.expected - 1]});
    }
}

TEST_F(PlaybackControllerTest, OnlyAFallBackToIdleMovesOn) {
    // No engine: it reads as idle, so a notification into 0 finds it still idle.
    useLibrary({teal, orange});
    const struct {
        int previous, next;
        int expected;  // currentIndex afterwards, from 1
    } cases[] = {
        {0, 6, 1}, {6, 5, 1}, {3, 5, 1}, {5, 3, 1}, {2, 3, 1}, {0, 1, 1},
        {6, 0, 2},  // the end
        {1, 0, 2},  // could not be opened
        {5, 0, 2},  // stopped on an error
    };
    for (const auto& c : cases) {
        globals().currentIndex = 1;
        playVideoAt(1);  // a new pass each time
        onEngineStateChanged(c.previous, c.next);
        EXPECT_EQ(globals().currentIndex, c.expected) << c.previous << "->" << c.next;
    }
}

TEST_F(PlaybackControllerTest, NextAndPreviousWrapAndReportTheVideo) {
    TempFolder folder;
    folder.writeFile(L"rain.mp4", readWholeFile(widenAnsi(teal)));
    const std::string rain = narrowToAnsi(folder.file(L"rain.mp4"));
    useLibrary({teal, orange, rain});
    globals().currentIndex = 3;
    playNext();
    EXPECT_EQ(globals().currentIndex, 1);
    playPrevious();
    EXPECT_EQ(globals().currentIndex, 3);
    EXPECT_EQ(nowPlaying, (std::vector<std::string>{teal, rain}));
}

TEST_F(PlaybackControllerTest, NextAndPreviousPassMissingFilesInTheirDirection) {
    useLibrary({teal, missing, orange, missing});
    globals().currentIndex = 1;
    playNext();
    EXPECT_EQ(globals().currentIndex, 3);
    playPrevious();
    EXPECT_EQ(globals().currentIndex, 1);
    playPrevious();  // 4 is missing: 3
    EXPECT_EQ(globals().currentIndex, 3);
    EXPECT_EQ(nowPlaying, (std::vector<std::string>{orange, teal, orange}));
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
    EXPECT_EQ(nothingPlayable, 0);
}

TEST_F(PlaybackControllerTest, ToggleResumesWhenPausedAndPausesOtherwise) {
    createEngine();
    useLibrary({orange});
    playVideoAt(1);
    ASSERT_TRUE(waitForState(APLAYER_PLAYING));

    togglePlayPause();
    EXPECT_TRUE(waitForState(APLAYER_PAUSED));
    togglePlayPause();
    EXPECT_TRUE(waitForState(APLAYER_PLAYING));
    // The engine's own notifications told the play button each change.
    EXPECT_TRUE(pumpUntil([&] { return playingReports.size() >= 3; }, kStateTimeoutMs));
    EXPECT_EQ(playingReports, (std::vector<bool>{true, false, true}));
}

// The real engine and controller: a playable video is reached from wherever the bad
// ones are.
TEST_F(PlaybackControllerTest, UnplayableVideosArePassedOverToAPlayableOne) {
    createEngine();
    struct Case {
        const char* name;
        std::vector<std::string> library;
        int playing;  // the video that ends up playing
    } cases[] = {
        {"missing, good", {missing, orange}, 2},
        {"corrupt, good", {corrupt, orange}, 2},
        {"good, missing, missing, good, through the end of the first", {teal, missing, missing, orange}, 4},
        {"corrupt, corrupt, good", {corrupt, corrupt, orange}, 3},
    };
    for (const Case& c : cases) {
        useLibrary(c.library);
        playVideoAt(1);
        EXPECT_TRUE(pumpUntil([&] {
            return globals().currentIndex == c.playing && globals().player.getState() == APLAYER_PLAYING;
        }, 3 * kStateTimeoutMs)) << c.name << ": at " << globals().currentIndex;
        EXPECT_EQ(nothingPlayable, 0) << c.name;
    }
}

TEST_F(PlaybackControllerTest, AllBadLibrarySettlesIdleUntilTheUserActs) {
    createEngine();
    useLibrary({missing, corrupt});
    playVideoAt(1);
    ASSERT_TRUE(pumpUntil([&] { return nothingPlayable == 1; }, kStateTimeoutMs));
    const std::size_t opened = nowPlaying.size();
    pumpFor(kSettleMs);
    EXPECT_EQ(globals().player.getState(), APLAYER_IDLE);
    EXPECT_EQ(nowPlaying.size(), opened) << "tried again without being asked";
    EXPECT_EQ(nothingPlayable, 1);

    // Next tries the library again, and gives up again.
    playNext();
    ASSERT_TRUE(pumpUntil([&] { return nothingPlayable == 2; }, kStateTimeoutMs));
    EXPECT_GT(nowPlaying.size(), opened);

    // An added video that plays is played at once.
    globals().videoPaths.push_back(orange);
    onVideoAdded(3);
    EXPECT_TRUE(waitForState(APLAYER_PLAYING));
    EXPECT_EQ(globals().currentIndex, 3);
    EXPECT_EQ(nothingPlayable, 2);
}

TEST_F(PlaybackControllerTest, AnAddedVideoLeavesAPlayingLibraryAlone) {
    createEngine();
    useLibrary({orange});
    playVideoAt(1);
    ASSERT_TRUE(waitForState(APLAYER_PLAYING));
    const std::size_t opened = nowPlaying.size();
    globals().videoPaths.push_back(teal);
    onVideoAdded(2);
    EXPECT_EQ(globals().currentIndex, 1);
    EXPECT_EQ(nowPlaying.size(), opened);
}

TEST_F(PlaybackControllerTest, TheFirstVideoAddedToAnEmptyLibraryPlays) {
    createEngine();
    useLibrary({});
    globals().videoPaths.push_back(orange);
    onVideoAdded(1);
    EXPECT_TRUE(waitForState(APLAYER_PLAYING));
    EXPECT_EQ(globals().currentIndex, 1);
}

}  // namespace
