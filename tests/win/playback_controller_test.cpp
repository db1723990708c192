#include "playback/playback_controller.h"

#include "aplayer_test_support.h"
#include "support/engine_waits.h"
#include "globals/globals.h"
#include "temp_folder.h"
#include "util/ansi_text.h"
#include "util/file_io.h"

#include <gtest/gtest.h>
#include <objbase.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr DWORD kStateTimeoutMs = kEngineOpenWaitMs;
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
    const std::string blue = testDataFile("solid_blue_160x90_12s.mp4");  // still playing after a chain of waits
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
    useLibrary({blue});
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

// Nothing playable is never for good: the library is tried again later, and at once
// when the user presses play; meanwhile the play button offers to play.
TEST_F(PlaybackControllerTest, NothingPlayableIsTriedAgainLaterAndAtOnceOnPlay) {
    PlaybackControllerSetup setup;
    setup.retryNothingPlayableAfterMs = 500;
    resetPlaybackController(setup);
    SetUp();  // the listeners, on the controller just made
    createEngine();
    TempFolder folder;
    const std::string late = narrowToAnsi(folder.file(L"on_a_drive_plugged_in_later.mp4"));
    useLibrary({late, corrupt});
    playVideoAt(1);
    ASSERT_TRUE(pumpUntil([&] { return nothingPlayable == 1; }, kStateTimeoutMs));
    ASSERT_FALSE(playingReports.empty());
    EXPECT_FALSE(playingReports.back()) << "the play button offers to pause while nothing plays";

    // The file comes: the next try plays it, unasked.
    folder.writeFile(L"on_a_drive_plugged_in_later.mp4", readWholeFile(widenAnsi(orange)));
    ASSERT_TRUE(waitForState(APLAYER_PLAYING));
    EXPECT_EQ(globals().currentIndex, 1);
    EXPECT_TRUE(playingReports.back());

    // Given up with the next try a minute away: play tries at once.
    setup.retryNothingPlayableAfterMs = 60000;
    globals().player.destroy();
    resetPlaybackController(setup);
    SetUp();
    nothingPlayable = 0;
    createEngine();
    useLibrary({missing, corrupt});
    playVideoAt(1);
    ASSERT_TRUE(pumpUntil([&] { return nothingPlayable == 1; }, kStateTimeoutMs)) << nowPlaying.size();
    const std::size_t opened = nowPlaying.size();
    togglePlayPause();
    EXPECT_GT(nowPlaying.size(), opened);
    EXPECT_TRUE(pumpUntil([&] { return nothingPlayable == 2; }, kStateTimeoutMs));
}

TEST_F(PlaybackControllerTest, AnAddedVideoLeavesAPlayingLibraryAlone) {
    createEngine();
    useLibrary({blue});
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

// An engine that does at once what it is told and writes it down; the test says what
// it reports, as its notifications would.
class ScriptedEngine : public ControlledEngine {
public:
    void open(const std::string& path) override {
        calls.push_back("open " + path);
        state = APLAYER_OPENING;
        position = 0;
    }
    void setNext(const std::string& path) override { named.push_back(path); }
    void play() override { calls.push_back("play"); }
    void pause() override { calls.push_back("pause"); }
    void close() override {
        calls.push_back("close");
        state = APLAYER_IDLE;
        position = 0;
    }
    int getState() override { return state; }
    int getPosition() override { return position; }
    void setPosition(int positionMs) override {
        calls.push_back("seek " + std::to_string(positionMs));
        position = positionMs;
    }

    void report(int next) {
        const int previous = std::exchange(state, next);
        onEngineStateChanged(previous, next);
    }

    int state = APLAYER_IDLE;
    int position = 0;
    std::vector<std::string> calls;
    std::vector<std::string> named;  // the next videos named, in order
};

// The bookkeeping of a video let go while the wallpaper was hidden: where it was is
// remembered, and it goes on from there once it plays again, without the player (Wine's
// cannot seek, so only this shows it).
TEST(PlaybackControllerResume, AVideoLetGoWhileHiddenGoesOnFromWhereItWas) {
    const std::string teal = testDataFile("solid_teal_160x90_1s.mp4");
    const std::string orange = testDataFile("solid_orange_320x180_2s.mp4");
    const struct {
        const char* name;
        int playedToMs;
        std::function<void(ScriptedEngine&)> whileLetGo;     // then the desktop shows again
        std::function<void(ScriptedEngine&)> onceShown;      // what the engine reports then
        std::vector<std::string> callsAfterShown;
    } cases[] = {
        {"on from where it was", 4200, [](ScriptedEngine&) {}, [](ScriptedEngine& e) { e.report(APLAYER_PLAYING); },
         {"open " + teal, "seek 4200"}},
        {"paused by the user meanwhile: on from there, paused", 4200, [](ScriptedEngine&) { togglePlayPause(); },
         [](ScriptedEngine& e) { e.report(APLAYER_PLAYING); }, {"open " + teal, "seek 4200", "pause"}},
        {"let go at its start: nothing to seek", 0, [](ScriptedEngine&) {},
         [](ScriptedEngine& e) { e.report(APLAYER_PLAYING); }, {"open " + teal}},
        {"cannot be opened again: the next one plays from its start", 4200, [](ScriptedEngine&) {},
         [](ScriptedEngine& e) {
             e.report(APLAYER_IDLE);
             e.report(APLAYER_PLAYING);
         },
         {"open " + teal, "open " + orange}},
        {"another video chosen meanwhile: it plays from its start, held while hidden", 4200,
         [](ScriptedEngine& e) {
             playNext();
             e.report(APLAYER_PLAYING);
         },
         [](ScriptedEngine&) {}, {"play"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedEngine engine;
        resetPlaybackController({&engine, 10});
        initGlobals();
        globals().videoPaths = {teal, orange};
        playVideoAt(1);
        engine.report(APLAYER_PLAYING);
        engine.position = c.playedToMs;

        setWallpaperVisible(false);
        engine.report(APLAYER_PAUSED);
        ASSERT_TRUE(pumpUntil([&] { return engine.state == APLAYER_IDLE; }, kStateTimeoutMs)) << "never let go";
        EXPECT_EQ(engine.calls, (std::vector<std::string>{"open " + teal, "pause", "close"}));
        EXPECT_EQ(playbackPositionMs(), c.playedToMs);

        c.whileLetGo(engine);
        engine.calls.clear();
        setWallpaperVisible(true);
        c.onceShown(engine);
        EXPECT_EQ(engine.calls, c.callsAfterShown);
        EXPECT_EQ(engine.state, APLAYER_PLAYING);
    }
    resetPlaybackController();
}

// A new shell: the program opens the video it played again and puts it back where it was.
TEST(PlaybackControllerResume, AResumedVideoIsPutBackOnceItPlays) {
    const std::string teal = testDataFile("solid_teal_160x90_1s.mp4");
    const std::string orange = testDataFile("solid_orange_320x180_2s.mp4");
    ScriptedEngine engine;
    resetPlaybackController({&engine, 10});
    initGlobals();
    globals().videoPaths = {teal, orange};

    resumeVideoAt(2, 3000);
    EXPECT_EQ(playbackPositionMs(), 3000) << "where it stands until it plays";
    engine.report(APLAYER_PLAYING);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"open " + orange, "seek 3000"}));
    // Only once: a later play (after a pause of the user's) is no resume.
    togglePlayPause();
    engine.report(APLAYER_PAUSED);
    togglePlayPause();
    engine.report(APLAYER_PLAYING);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"open " + orange, "seek 3000", "pause", "play"}));
    resetPlaybackController();
}

// After every open the engine is told which video follows, the one that the end then
// opens (and "next"): the engine never guesses, and what it made ready is what plays,
// in the library's order and in shuffle.
TEST(PlaybackControllerNext, TheVideoThatFollowsIsNamedAfterEveryOpenAndTheEndOpensIt) {
    const std::string a = testDataFile("solid_teal_160x90_1s.mp4");
    const std::string b = testDataFile("solid_orange_320x180_2s.mp4");
    const std::string c = testDataFile("solid_blue_160x90_12s.mp4");
    const std::string missing = "Z:\\no\\such\\folder\\gone.mp4";
    const struct {
        const char* name;
        std::vector<std::string> library;
        int start;
        std::string named, openedAtTheEnd;
    } cases[] = {
        {"in order", {a, b, c}, 1, b, b},
        {"after the last, the first", {a, b, c}, 3, a, a},
        {"one video follows itself", {a}, 1, a, a},
        {"a missing file is none: the end passes over it", {a, missing, c}, 1, "", c},
        {"nothing else there: the end comes back to it", {a, missing}, 1, "", a},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        ScriptedEngine engine;
        resetPlaybackController({&engine, 10});
        initGlobals();
        globals().videoPaths = t.library;
        playVideoAt(t.start);
        ASSERT_EQ(engine.named.size(), 1u);
        EXPECT_EQ(engine.named.back(), t.named);
        engine.report(APLAYER_PLAYING);
        engine.report(APLAYER_ENDED);
        engine.report(APLAYER_IDLE);
        EXPECT_EQ(engine.calls.back(), "open " + t.openedAtTheEnd);
        EXPECT_EQ(engine.named.size(), 2u) << "not named after the open at the end";
    }

    // In shuffle: the video chosen at random and named is the one the end opens.
    {
        ScriptedEngine engine;
        resetPlaybackController({&engine, 10});
        initGlobals();
        globals().videoPaths = {a, b, c, testDataFile("solid_magenta_160x90_12s.mp4"),
                                testDataFile("stripes_4to1_320x80_4s.mp4")};
        setShuffle(true);
        playVideoAt(1);
        for (int end = 0; end < 12; ++end) {
            const std::string named = engine.named.back();
            engine.report(APLAYER_PLAYING);
            engine.report(APLAYER_ENDED);
            engine.report(APLAYER_IDLE);
            EXPECT_EQ(engine.calls.back(), "open " + named) << "end " << end;
        }
    }

    // "Next" plays the video named; a change of the library names another.
    ScriptedEngine engine;
    resetPlaybackController({&engine, 10});
    initGlobals();
    globals().videoPaths = {a, b};
    playVideoAt(2);
    EXPECT_EQ(engine.named.back(), a);
    globals().videoPaths.push_back(c);
    onVideoAdded(3);
    EXPECT_EQ(engine.named.back(), c) << "added after the last";
    globals().videoPaths = {b, c};
    onVideoRemoved(1);
    EXPECT_EQ(engine.named.back(), c) << "the first removed";
    playNext();
    EXPECT_EQ(engine.calls.back(), "open " + c);
    EXPECT_EQ(globals().currentIndex, 2);
    resetPlaybackController();
}

}  // namespace
