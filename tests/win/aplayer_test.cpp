// The playback engine over Media Foundation, driven through its C-style functions with
// small generated videos. Pictures are read from the screen, in top-level engine windows
// (frames through a swap chain) and in child windows (under Wine, frames through memory).

#include "aplayer_test_support.h"
#include "engine/aplayer.h"
#include "engine/engine_options.h"
#include "engine/sessions/session_ledger.h"
#include "globals/aplayer_logo.h"
#include "support/colour_timeline.h"
#include "support/stalling_source.h"
#include "temp_folder.h"
#include "util/ansi_text.h"
#include "util/unique_handle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

namespace {

constexpr DWORD kStartTimeoutMs = 10000;
constexpr Rgb kOrange{255, 128, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kMagenta{192, 0, 192};
constexpr Rgb kSolidBlue{32, 96, 224};  // the 12 s blue clip's colour
constexpr Rgb kTeal{0, 160, 160};
// The longest time a window may show anything but video between two files.
constexpr double kLongestBlankMs = 20;

// The path is built on the first call and lives until the program ends, so the reference and its
// c_str() stay valid in lambdas and across waits.
const std::string& orangeClip() {  // 320 x 180, 2 s
    static const std::string path = testDataPath("solid_orange_320x180_2s.mp4");
    return path;
}
const std::string& tealClip() {  // 160 x 90, 1 s
    static const std::string path = testDataPath("solid_teal_160x90_1s.mp4");
    return path;
}
const std::string& magentaClip() {  // 160 x 90, 12 s: still playing after a chain of waits
    static const std::string path = testDataPath("solid_magenta_160x90_12s.mp4");
    return path;
}
const std::string& blueClip() {  // 160 x 90, 12 s: still playing after a chain of waits
    static const std::string path = testDataPath("solid_blue_160x90_12s.mp4");
    return path;
}
const std::string& stripesClip() {  // 320 x 80, 4 s: red | green | blue over 3/8, 1/4, 3/8
    static const std::string path = testDataPath("stripes_4to1_320x80_4s.mp4");
    return path;
}

// The stripes in windows of other shapes, each filled with the centred part of its own
// shape: the colours expected from left to right at the given fractions of the width.
struct StripesWindow {
    RECT bounds;
    std::vector<std::pair<double, Rgb>> columns;
};
const StripesWindow kStripesWindows[] = {
    {{40, 40, 240, 240}, {{0.03, kGreen}, {0.5, kGreen}, {0.97, kGreen}}},     // square: the green quarter
    {{300, 40, 600, 140}, {{0.1, kRed}, {0.5, kGreen}, {0.9, kBlue}}},        // 3:1: three quarters, in thirds
    {{660, 40, 760, 340}, {{0.03, kGreen}, {0.5, kGreen}, {0.97, kGreen}}},    // 1:3: a sliver of green
};

class APlayerTest : public ::testing::Test {
protected:
    void SetUp() override { NotificationLog::resetAll(); }
    void TearDown() override {
        for (APlayerHandle handle : handles_) APlayer_Destroy(handle);
        NotificationLog::resetAll();
    }

    // The slot decides which log hears the engine; two engines in one test need different slots to
    // be told apart. The routine travels as an integer among the other arguments.
    APlayerHandle createEngine(HWND parent, int x, int y, int width, int height, int logSlot = 0) {
        const APlayerHandle handle =
            APlayer_Create(parent, x, y, width, height, 0,
                           reinterpret_cast<INT_PTR>(NotificationLog::slot(logSlot).routine()), 0, 0, 0, 0, 0, 0);
        // Noted without a check: destroying handle zero, or a handle the test has already
        // destroyed, does nothing.
        handles_.push_back(handle);
        return handle;
    }

    // Creates a top-level engine with chosen timings or player, always reporting to slot 0.
    APlayerHandle createEngineWith(const EngineOptions& options, int x, int y, int width, int height) {
        // The leading :: is needed, as the member of the same name hides the engine's function
        // here.
        const APlayerHandle handle =
            ::createEngineWith(options, nullptr, x, y, width, height, NotificationLog::slot(0).routine());
        handles_.push_back(handle);
        return handle;
    }

    // An engine whose window is a child filling a top-level window at the rectangle, as
    // the wallpaper's is a child of the shell's window.
    APlayerHandle createChildEngine(int x, int y, int width, int height) {
        // WS_CLIPCHILDREN keeps the parent from painting over the engine's window. The parent
        // carries the screen position, so the engine itself sits at 0,0 inside it.
        parents_.emplace_back(::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"",
                                                WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height, nullptr,
                                                nullptr, nullptr, nullptr));
        return createEngine(parents_.back().get(), 0, 0, width, height);
    }

    // Pumps messages while it waits. Notifications reach this thread through its message loop, so
    // a plain sleep would hold them back.
    static bool waitForState(APlayerHandle player, int state, DWORD timeoutMs = kStartTimeoutMs) {
        return pumpUntil([&] { return APlayer_GetState(player) == state; }, timeoutMs);
    }

    // The engine's window as it is at each look: a window Direct3D drew into is made anew
    // for a copy in memory.
    static bool waitForPicture(APlayerHandle player, const Rgb& color, double fx = 0.5, double fy = 0.5) {
        return pumpUntil([&] { return isNear(windowPixel(APlayer_GetWindow(player), fx, fy), color); }, 4000);
    }

    // The centre of the engine's window, watched while messages are handled until `done`
    // holds for the colour just seen (its index in `colours`, -1 for none of them): which of
    // them it showed when, and for how long it showed none of them.
    static ColourChanges watchPicture(APlayerHandle player, const std::vector<Rgb>& colours,
                                      const std::function<bool(int colour)>& done, DWORD timeoutMs) {
        HWND window = APlayer_GetWindow(player);
        std::vector<ColourSample> samples;
        const auto start = std::chrono::steady_clock::now();
        pumpUntil(
            [&] {
                const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - start;
                samples.push_back({since.count(), paletteIndex(windowPixel(window, 0.5, 0.5), colours)});
                return done(samples.back().colour);
            },
            timeoutMs);
        return findColourChanges(samples);
    }

    // The notifications from the first end on.
    static std::vector<std::pair<int, int>> fromTheEnd(const NotificationLog& log) {
        std::vector<std::pair<int, int>> changes;
        for (const Notification& entry : log.entries()) {
            if (entry.next == APLAYER_ENDED || !changes.empty()) changes.emplace_back(entry.previous, entry.next);
        }
        return changes;
    }

    std::vector<APlayerHandle> handles_;
    std::vector<UniqueWindow> parents_;  // destroyed after the engines in them
};

TEST_F(APlayerTest, CreateWithoutParentMakesAVisibleTopLevelWindowAtTheRectangle) {
    const APlayerHandle player = createEngine(nullptr, 30, 40, 200, 100);
    ASSERT_NE(player, 0u);
    HWND window = APlayer_GetWindow(player);
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_TRUE(::IsWindowVisible(window));
    // For a top-level window GA_PARENT gives the desktop window.
    EXPECT_EQ(::GetAncestor(window, GA_PARENT), ::GetDesktopWindow());
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    EXPECT_EQ(bounds.left, 30);
    EXPECT_EQ(bounds.top, 40);
    // Right and bottom of a RECT are exclusive: 30 + 200 = 230 and 40 + 100 = 140.
    EXPECT_EQ(bounds.right, 230);
    EXPECT_EQ(bounds.bottom, 140);
    EXPECT_EQ(APlayer_GetState(player), APLAYER_IDLE);
}

TEST_F(APlayerTest, CreateWithParentMakesAChildAtThePlaceInTheParent) {
    // The parent stands at 300,300, far from the 10,20 asked for, so a position taken as the
    // screen's instead of the parent's would show.
    UniqueWindow parent(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 300, 300, 200, 150, nullptr,
                                          nullptr, nullptr, nullptr));
    ASSERT_TRUE(parent);
    const APlayerHandle player = createEngine(parent.get(), 10, 20, 100, 50);
    HWND window = APlayer_GetWindow(player);
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_EQ(::GetParent(window), parent.get());
    EXPECT_TRUE(::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD);
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    ::MapWindowPoints(nullptr, parent.get(), reinterpret_cast<POINT*>(&bounds), 2);
    // The bounds were mapped from screen to parent coordinates, the RECT being treated as two
    // points.
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 20);
    EXPECT_EQ(bounds.right, 110);
    EXPECT_EQ(bounds.bottom, 70);
    // Destroyed here while the parent still exists, since the local parent goes at the end of the
    // body and TearDown runs only after that.
    APlayer_Destroy(player);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(APlayerTest, OpeningPlaysAtOnceAndShowsThePicture) {
    const APlayerHandle player = createEngine(nullptr, 40, 40, 320, 180);
    APlayer_OpenA(player, orangeClip().c_str());
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    EXPECT_TRUE(waitForPicture(player, kOrange));

    // The log is read after the waits above have pumped messages; right after the open it would
    // still be empty.
    const NotificationLog& log = NotificationLog::slot(0);
    EXPECT_EQ(log.count(APLAYER_IDLE, APLAYER_OPENING), 1);
    EXPECT_EQ(log.count(APLAYER_OPENING, APLAYER_PLAYING), 1);
    // Milliseconds, with some room because a file's length need not be a whole number of seconds.
    EXPECT_NEAR(APlayer_GetDuration(player), 2000, 100);
    EXPECT_EQ(APlayer_GetVideoWidth(player), 320);
    EXPECT_EQ(APlayer_GetVideoHeight(player), 180);
    EXPECT_EQ(APlayer_GetBufferProgress(player), 100);
    EXPECT_EQ(APlayer_IsSeeking(player), 0);

    // The position only has to grow. How far it gets in 300 ms depends on the machine, so no
    // amount is expected.
    const int before = APlayer_GetPosition(player);
    pumpFor(300);
    const int after = APlayer_GetPosition(player);
    EXPECT_GT(after, before);
    EXPECT_LE(after, APlayer_GetDuration(player));
}

TEST_F(APlayerTest, PauseHoldsThePictureAndPlayResumes) {
    const APlayerHandle player = createEngine(nullptr, 40, 40, 320, 180);
    APlayer_OpenA(player, orangeClip().c_str());
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));

    APlayer_Pause(player);
    // Either state is right: the player may confirm the pause at once or later. The log below
    // still demands both steps, PAUSING and then PAUSED.
    const int justAfterPause = APlayer_GetState(player);
    EXPECT_TRUE(justAfterPause == APLAYER_PAUSING || justAfterPause == APLAYER_PAUSED) << justAfterPause;
    ASSERT_TRUE(waitForState(player, APLAYER_PAUSED));
    // Taken only after PAUSED is reached, since the position may still move while PAUSING. From
    // then on it has to stay exactly the same.
    const int pausedAt = APlayer_GetPosition(player);
    pumpFor(400);
    EXPECT_EQ(APlayer_GetPosition(player), pausedAt);
    EXPECT_EQ(APlayer_GetState(player), APLAYER_PAUSED);

    APlayer_Play(player);
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    EXPECT_TRUE(waitForPicture(player, kOrange));

    const NotificationLog& log = NotificationLog::slot(0);
    EXPECT_EQ(log.count(APLAYER_PLAYING, APLAYER_PAUSING), 1);
    EXPECT_EQ(log.count(APLAYER_PAUSING, APLAYER_PAUSED), 1);
    // Resuming goes through PLAY_STARTING and not OPENING, which tells it apart from opening the
    // file again.
    EXPECT_EQ(log.count(APLAYER_PAUSED, APLAYER_PLAY_STARTING), 1);
    EXPECT_EQ(log.count(APLAYER_PLAY_STARTING, APLAYER_PLAYING), 1);
    EXPECT_EQ(log.countInto(APLAYER_ENDED), 0);
}

TEST_F(APlayerTest, PauseWhileOpeningTakesEffectOnceItPlays) {
    const APlayerHandle player = createEngine(nullptr, 40, 40, 320, 180);
    APlayer_OpenA(player, orangeClip().c_str());
    // The test means something only if the pause lands during the opening, so any other state
    // stops it here.
    ASSERT_EQ(APlayer_GetState(player), APLAYER_OPENING);
    APlayer_Pause(player);
    EXPECT_EQ(APlayer_GetState(player), APLAYER_PAUSING);
    ASSERT_TRUE(waitForState(player, APLAYER_PAUSED));
    pumpFor(300);
    EXPECT_EQ(APlayer_GetState(player), APLAYER_PAUSED);
    // The engine goes from PAUSING to PAUSED without ever reporting PLAYING, so a listener can't
    // count on seeing PLAYING for each opened file.
    EXPECT_EQ(NotificationLog::slot(0).countInto(APLAYER_PLAYING), 0);
}

TEST_F(APlayerTest, NaturalEndIsSignalledAsSixThenZeroExactlyOnce) {
    const APlayerHandle player = createEngine(nullptr, 40, 40, 160, 90);
    APlayer_OpenA(player, tealClip().c_str());
    const NotificationLog& log = NotificationLog::slot(0);
    // Waits for the notification pair and not for the idle state, which a file that failed to open
    // would reach as well.
    ASSERT_TRUE(pumpUntil([&] { return log.count(APLAYER_ENDED, APLAYER_IDLE) > 0; }, kStartTimeoutMs));
    pumpFor(1500);  // late end signals (event and clock) must not repeat it

    EXPECT_EQ(log.count(APLAYER_ENDED, APLAYER_IDLE), 1);
    EXPECT_EQ(log.count(APLAYER_PLAYING, APLAYER_ENDED), 1);
    const std::vector<Notification> entries = log.entries();
    // back() on an empty vector is undefined, so the size is settled first.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries.back().previous, APLAYER_ENDED);
    EXPECT_EQ(entries.back().next, APLAYER_IDLE);
    EXPECT_EQ(APlayer_GetState(player), APLAYER_IDLE);
    EXPECT_EQ(APlayer_GetPosition(player), 0);

    // Play after the end plays the video again.
    APlayer_Play(player);
    // After a natural end the file is kept and can be played again, unlike after APlayer_Close,
    // where Play has nothing left to start.
    EXPECT_TRUE(waitForState(player, APLAYER_PLAYING));
}

TEST_F(APlayerTest, OpeningOverAPlayingFileSignalsNoEnd) {
    const APlayerHandle player = createEngine(nullptr, 40, 40, 320, 180);
    const NotificationLog& log = NotificationLog::slot(0);
    APlayer_OpenA(player, tealClip().c_str());
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    // Leaves the one-second clip somewhere in its middle, so the next open replaces a file that is
    // really playing.
    pumpFor(400);

    APlayer_OpenA(player, stripesClip().c_str());
    EXPECT_EQ(APlayer_GetState(player), APLAYER_OPENING);
    // The change goes straight from PLAYING to OPENING. A listener that starts the next video on
    // ENDED to IDLE is therefore not set off by a replacement.
    EXPECT_TRUE(pumpUntil([&] { return log.count(APLAYER_PLAYING, APLAYER_OPENING) == 1; }, kStartTimeoutMs));
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    // The centre of the stripes clip is green, which the teal clip is not, so this is the new
    // file's picture.
    EXPECT_TRUE(waitForPicture(player, kGreen));
    pumpFor(1000);  // past the end of the replaced one-second file
    EXPECT_EQ(log.countInto(APLAYER_ENDED), 0);
    EXPECT_EQ(APlayer_GetState(player), APLAYER_PLAYING);
    EXPECT_EQ(APlayer_GetVideoWidth(player), 320);
    EXPECT_EQ(APlayer_GetVideoHeight(player), 80);
}

// Requests made in one turn of the message loop, as when the UI thread was busy while
// the user pressed on: the player is given one change at a time and the last wish wins.
TEST_F(APlayerTest, RequestsInOneTurnReachThePlayerOneAtATimeAndTheLastWins) {
    const APlayerHandle player = createEngine(nullptr, 40, 40, 320, 180);
    APlayer_OpenA(player, blueClip().c_str());
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));

    // Eight pauses and plays: the state tells the last wish at once.
    for (int toggle = 0; toggle < 8; ++toggle) {
        APlayer_Pause(player);
        EXPECT_EQ(APlayer_GetState(player), APLAYER_PAUSING);
        APlayer_Play(player);
        EXPECT_EQ(APlayer_GetState(player), APLAYER_PLAY_STARTING);
    }
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    const int position = APlayer_GetPosition(player);
    EXPECT_TRUE(pumpUntil([&] { return APlayer_GetPosition(player) > position; }, kStartTimeoutMs));

    // A hundred files: the player of the first opens while the others replace each other,
    // and only the last one is opened after it. Never more players at once than the one
    // let go, the one opening and the last.
    SessionLedger& ledger = SessionLedger::instance();
    const std::size_t runningBefore = ledger.running();
    for (int file = 0; file < 100; ++file) {
        APlayer_OpenA(player, (file % 2 ? tealClip() : orangeClip()).c_str());
    }
    APlayer_OpenA(player, stripesClip().c_str());
    EXPECT_EQ(APlayer_GetState(player), APLAYER_OPENING);
    std::size_t mostRunning = ledger.running();
    EXPECT_TRUE(pumpUntil(
        [&] {
            mostRunning = std::max(mostRunning, ledger.running());
            return APlayer_GetState(player) == APLAYER_PLAYING && APlayer_GetVideoWidth(player) == 320;
        },
        kStartTimeoutMs));
    EXPECT_LE(mostRunning, runningBefore + 2);
    EXPECT_EQ(APlayer_GetVideoHeight(player), 80);
    EXPECT_TRUE(waitForPicture(player, kGreen));
    EXPECT_EQ(NotificationLog::slot(0).countInto(APLAYER_ENDED), 0);
}

TEST_F(APlayerTest, OpeningFromInsideTheEndNotificationPlaysTheNextFile) {
    const APlayerHandle player = createEngine(nullptr, 40, 40, 320, 180);
    NotificationLog& log = NotificationLog::slot(0);
    // Counts the ends seen. The && chain raises it only for ENDED to IDLE, and only the first end
    // reopens: the first compares 0 == 0, the second 1 == 0. That gives two ends in all and no
    // endless loop.
    int reopened = 0;
    // As the program's controller does: the next video is opened inside the notification.
    log.setReaction([&](int previous, int next) {
        if (previous == APLAYER_ENDED && next == APLAYER_IDLE && reopened++ == 0) APlayer_OpenA(player, tealClip().c_str());
    });
    APlayer_OpenA(player, tealClip().c_str());

    // Two files are opened and played in a row, hence twice the time.
    ASSERT_TRUE(pumpUntil([&] { return log.count(APLAYER_ENDED, APLAYER_IDLE) == 2; }, 2 * kStartTimeoutMs));
    pumpFor(1000);
    EXPECT_EQ(log.count(APLAYER_ENDED, APLAYER_IDLE), 2);
    // The second opening came from inside the callback and still went through the full course of
    // states.
    EXPECT_EQ(log.count(APLAYER_OPENING, APLAYER_PLAYING), 2);
    EXPECT_EQ(APlayer_GetState(player), APLAYER_IDLE);
}

// The host dies while nobody sees the wallpaper (a window covers it) and the wallpaper is
// seen again before a new host comes: the player draws on past the window that died with
// its host, and into the next host.
TEST_F(APlayerTest, AWindowThatDiedWithItsHostWhileUnseenIsPassedOverWhenSeenAgain) {
    constexpr int kWidth = 320, kHeight = 180;
    const auto newHost = [&] {
        parents_.emplace_back(::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"",
                                                WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, kWidth, kHeight,
                                                nullptr, nullptr, nullptr, nullptr));
        return parents_.back().get();
    };
    const APlayerHandle player = createEngine(newHost(), 0, 0, kWidth, kHeight);
    APlayer_OpenA(player, blueClip().c_str());
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    ASSERT_TRUE(waitForPicture(player, kSolidBlue));

    APlayer_SetScreenShown(player, 0, FALSE);
    parents_.back().reset();
    ASSERT_EQ(APlayer_GetWindow(player), nullptr);
    APlayer_SetScreenShown(player, 0, TRUE);
    pumpFor(500);  // frames come meanwhile, with no window to draw into

    ASSERT_TRUE(APlayer_SetParent(player, newHost(), 0, 0, kWidth, kHeight));
    EXPECT_TRUE(waitForPicture(player, kSolidBlue));
    EXPECT_EQ(APlayer_GetState(player), APLAYER_PLAYING);
}

TEST_F(APlayerTest, DestroyingFromInsideTheEndNotificationIsSafe) {
    const APlayerHandle player = createEngine(nullptr, 40, 40, 160, 90);
    NotificationLog& log = NotificationLog::slot(0);
    // Runs on ENDED to IDLE, the change that has ENDED as its previous state, so the engine is
    // destroyed while its own notification is still being delivered.
    log.setReaction([&](int previous, int) {
        if (previous == APLAYER_ENDED) APlayer_Destroy(player);
    });
    APlayer_OpenA(player, tealClip().c_str());
    // Fetched now, because after the destruction the handle no longer leads to a window.
    HWND window = APlayer_GetWindow(player);
    ASSERT_TRUE(pumpUntil([&] { return log.count(APLAYER_ENDED, APLAYER_IDLE) == 1; }, kStartTimeoutMs));
    // Gives messages still queued for the destroyed engine time to turn up; the entry count below
    // would show them.
    pumpFor(500);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(APlayer_GetWindow(player), nullptr);
    EXPECT_EQ(log.entries().size(), 4u);  // 0→1, 1→5, 5→6, 6→0 and nothing after
}

TEST_F(APlayerTest, StateChangesArriveFromTheMessageLoopNeverFromInsideACall) {
    const APlayerHandle player = createEngine(nullptr, 40, 40, 160, 90);
    const NotificationLog& log = NotificationLog::slot(0);
    APlayer_OpenA(player, orangeClip().c_str());
    EXPECT_EQ(APlayer_GetState(player), APLAYER_OPENING);  // the state itself is current at once
    // The state changes inside the call, but its notification is posted and waits for the message
    // loop. Code that calls the engine can thus finish its own work before its callback runs.
    EXPECT_TRUE(log.entries().empty());
    ASSERT_TRUE(pumpUntil([&] { return log.count(APLAYER_IDLE, APLAYER_OPENING) == 1; }, kStartTimeoutMs));
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    // The state can be ahead of the log, so the notification is awaited on its own before the
    // entries are counted.
    ASSERT_TRUE(pumpUntil([&] { return log.countInto(APLAYER_PLAYING) == 1; }, kStartTimeoutMs));

    const std::size_t before = log.entries().size();
    // Pause and Close each change the state, yet nothing is pumped between them and the next
    // check, so the log must not have grown.
    APlayer_Pause(player);
    APlayer_Close(player);
    EXPECT_EQ(log.entries().size(), before);
    // What was posted before the engine went is never delivered.
    APlayer_Destroy(player);
    // Pumping now would deliver the pending changes if destroying the engine had not discarded
    // them.
    pumpFor(500);
    EXPECT_EQ(log.entries().size(), before);
}

TEST_F(APlayerTest, CloseStopsWithoutAnEndSignal) {
    const APlayerHandle player = createEngine(nullptr, 40, 40, 160, 90);
    APlayer_OpenA(player, tealClip().c_str());
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    APlayer_Close(player);
    EXPECT_EQ(APlayer_GetState(player), APLAYER_IDLE);
    // Longer than the one-second clip, so an end signal left over from it would have come due.
    pumpFor(1500);
    const NotificationLog& log = NotificationLog::slot(0);
    EXPECT_EQ(log.countInto(APLAYER_ENDED), 0);
    EXPECT_EQ(log.count(APLAYER_PLAYING, APLAYER_IDLE), 1);
    // Close lets go of the file, so Play doesn't even enter a starting state.
    APlayer_Play(player);  // nothing left to play
    EXPECT_EQ(APlayer_GetState(player), APLAYER_IDLE);
}

TEST_F(APlayerTest, TwoInstancesPlayAtOnceAndStayApart) {
    // The windows span 40 to 360 and 400 to 720 across. They must not overlap, because pictures
    // are read from the screen itself.
    const APlayerHandle first = createEngine(nullptr, 40, 40, 320, 180, 0);
    const APlayerHandle second = createEngine(nullptr, 400, 40, 320, 180, 1);
    ASSERT_NE(first, second);
    // Both still playing after all the waits below.
    APlayer_OpenA(first, magentaClip().c_str());
    APlayer_OpenA(second, blueClip().c_str());
    ASSERT_TRUE(waitForState(first, APLAYER_PLAYING));
    ASSERT_TRUE(waitForState(second, APLAYER_PLAYING));
    EXPECT_TRUE(waitForPicture(first, kMagenta));
    EXPECT_TRUE(waitForPicture(second, kSolidBlue));

    APlayer_Pause(first);
    ASSERT_TRUE(waitForState(first, APLAYER_PAUSED));
    EXPECT_EQ(APlayer_GetState(second), APLAYER_PLAYING);
    // Each log hears its own engine only: the pause of the first shows in slot 0 and not in slot
    // 1.
    EXPECT_EQ(NotificationLog::slot(0).countInto(APLAYER_PAUSED), 1);
    EXPECT_EQ(NotificationLog::slot(1).countInto(APLAYER_PAUSED), 0);

    APlayer_Destroy(first);
    // A destroyed handle reads as idle, while the other engine plays on.
    EXPECT_EQ(APlayer_GetState(first), APLAYER_IDLE);
    EXPECT_EQ(APlayer_GetState(second), APLAYER_PLAYING);
}

// The decoder's buffers for a frame above 4K end a 32-bit process a moment after the
// file starts: such a file is passed over before it is opened, like a file that cannot
// be played; DCI 4K still plays.
TEST_F(APlayerTest, FramesTooLargeForA32BitProcessArePassedOverBeforeOpening) {
    if (sizeof(void*) > 4) GTEST_SKIP() << "a 64-bit process plays frames of any size";
    const struct {
        const char* clip;
        bool plays;
    } cases[] = {{"solid_green_7680x4320_2frames.mp4", false}, {"solid_green_4096x2160_2frames.mp4", true}};
    for (const auto& c : cases) {
        NotificationLog::resetAll();
        const APlayerHandle player = createEngine(nullptr, 40, 40, 320, 180);
        const NotificationLog& log = NotificationLog::slot(0);
        APlayer_OpenA(player, testDataFile(c.clip).c_str());
        // Two frames: it plays to its end (6, 0), or it is given up (1 → 0).
        ASSERT_TRUE(pumpUntil([&] { return log.countInto(APLAYER_IDLE) > 0; }, kStartTimeoutMs)) << c.clip;
        EXPECT_EQ(log.countInto(APLAYER_PLAYING) > 0, c.plays) << c.clip;
        EXPECT_EQ(log.count(APLAYER_ENDED, APLAYER_IDLE), c.plays ? 1 : 0) << c.clip;
        EXPECT_EQ(log.count(APLAYER_OPENING, APLAYER_IDLE), c.plays ? 0 : 1) << c.clip;
        // The engine goes on with the next file.
        APlayer_OpenA(player, orangeClip().c_str());
        EXPECT_TRUE(waitForState(player, APLAYER_PLAYING)) << c.clip;
        APlayer_Destroy(player);
    }
}

// The parameter is a file name in the test data, or empty for no path at all.
class APlayerUnplayableTest : public APlayerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(APlayerUnplayableTest, FileThatCannotPlayLeavesTheEngineIdleAndUsable) {
    const APlayerHandle player = createEngine(nullptr, 40, 40, 160, 90);
    // An empty name becomes an empty path and does not go through testDataPath.
    const std::string path = *GetParam() ? testDataPath(GetParam()) : std::string();
    APlayer_OpenA(player, path.c_str());
    const NotificationLog& log = NotificationLog::slot(0);
    // Passes at once if the engine never left idle, which is allowed here. The 300 ms after it
    // catch an engine that would still start late.
    ASSERT_TRUE(pumpUntil([&] { return APlayer_GetState(player) == APLAYER_IDLE; }, kStartTimeoutMs));
    pumpFor(300);
    EXPECT_EQ(APlayer_GetState(player), APLAYER_IDLE);
    EXPECT_EQ(log.countInto(APLAYER_PLAYING), 0);
    EXPECT_EQ(log.countInto(APLAYER_ENDED), 0);
    EXPECT_EQ(APlayer_GetDuration(player), 0);
    EXPECT_EQ(APlayer_GetVideoWidth(player), 0);

    // The failure must not stick: the same handle then plays an ordinary file.
    APlayer_OpenA(player, tealClip().c_str());
    EXPECT_TRUE(waitForState(player, APLAYER_PLAYING));
}

INSTANTIATE_TEST_SUITE_P(MissingCorruptOrNoPath, APlayerUnplayableTest,
                         ::testing::Values("no_such_video.mp4", "not_a_video.mp4", ""));

// Where the engine's window lives: the two ways frames reach the screen.
enum class Host { TopLevel, Child };

// Runs each of its tests once with a top-level engine window and once with a child window.
class APlayerPictureTest : public APlayerTest, public ::testing::WithParamInterface<Host> {
protected:
    // The rectangle is in screen coordinates for both hosts, so the tests can use the same numbers
    // for either.
    APlayerHandle createHosted(int x, int y, int width, int height) {
        return GetParam() == Host::Child ? createChildEngine(x, y, width, height)
                                         : createEngine(nullptr, x, y, width, height);
    }
};

TEST_P(APlayerPictureTest, WideVideoFillsWindowsOfOtherShapesCroppedAtTheCentre) {
    // The 4:1 stripes in three windows at once.
    const auto& shapes = kStripesWindows;
    std::vector<APlayerHandle> players;
    for (const StripesWindow& shape : shapes) {
        const RECT& b = shape.bounds;
        players.push_back(createHosted(b.left, b.top, b.right - b.left, b.bottom - b.top));
        APlayer_OpenA(players.back(), stripesClip().c_str());
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
        ASSERT_TRUE(waitForState(players[i], APLAYER_PLAYING));
        ASSERT_TRUE(waitForPicture(players[i], shapes[i].columns[1].second));
        HWND window = APlayer_GetWindow(players[i]);
        for (const auto& [fx, color] : shapes[i].columns) {
            for (double fy : {0.03, 0.5, 0.97}) {  // no bars above or below
                EXPECT_TRUE(isNear(windowPixel(window, fx, fy), color)) << "window " << i << " at " << fx << "," << fy;
            }
        }
    }
}

TEST_P(APlayerPictureTest, APausedPictureComesBackWhenTheWindowIsUncovered) {
    const APlayerHandle player = createHosted(40, 40, 320, 180);
    APlayer_OpenA(player, orangeClip().c_str());
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    ASSERT_TRUE(waitForPicture(player, kOrange));
    APlayer_Pause(player);
    // The pause has to be complete before the window is covered; a frame still on its way could
    // otherwise bring the picture back.
    ASSERT_TRUE(waitForState(player, APLAYER_PAUSED));

    // A window of another colour over it, then gone: no new frame comes while paused,
    // so what shows is the engine's own repaint.
    UniqueWindow cover(::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"STATIC", L"",
                                         WS_POPUP | WS_VISIBLE | SS_WHITERECT, 20, 20, 360, 220, nullptr, nullptr,
                                         nullptr, nullptr));
    ASSERT_TRUE(cover);
    // Proves that the cover is really on top and painted. Without this step, orange afterwards
    // could be a picture that was never hidden.
    ASSERT_TRUE(waitForPicture(player, Rgb{255, 255, 255}));
    cover.reset();
    EXPECT_TRUE(waitForPicture(player, kOrange));
    EXPECT_EQ(APlayer_GetState(player), APLAYER_PAUSED);
}

TEST_P(APlayerPictureTest, OneDecoderFillsEveryScreenEachCroppedForItsShape) {
    // A square screen and a 3:1 one; without a parent the rectangles are the screen's.
    const bool child = GetParam() == Host::Child;
    // Child rectangles count from the parent's corner at 40,40, so that is taken off them here and
    // added back when pixels are read. The wide screen is 300 to 600 across on the desktop and 260
    // to 560 in the child.
    const POINT origin = child ? POINT{40, 40} : POINT{0, 0};
    const RECT square{40 - origin.x, 40 - origin.y, 240 - origin.x, 240 - origin.y};
    const RECT wide{300 - origin.x, 40 - origin.y, 600 - origin.x, 140 - origin.y};
    // The child's parent, 560x200 at 40,40, has to span both screens. The top-level engine starts
    // as the square alone, so SetScreens also has to reach outside its first rectangle.
    const APlayerHandle player = child ? createChildEngine(40, 40, 560, 200) : createEngine(nullptr, 40, 40, 200, 200);
    const RECT screens[] = {square, wide};
    APlayer_SetScreens(player, screens, 2);
    // Where to look, in screen coordinates: a fraction of a screen's rectangle.
    const auto pixelOf = [&](const RECT& r, double fx, double fy) {
        // The -1 keeps a fraction of 1 on the last pixel inside. For the wide screen at 0.9: 300 +
        // int(0.9 * 299) = 569, in the blue third that starts at 500.
        return screenPixel(origin.x + r.left + static_cast<int>(fx * (r.right - r.left - 1)),
                           origin.y + r.top + static_cast<int>(fy * (r.bottom - r.top - 1)));
    };
    // Polls while pumping, as each screen may get its frame at a different moment.
    const auto shows = [&](const RECT& r, const Rgb& colour, double fx = 0.5) {
        return pumpUntil([&] { return isNear(pixelOf(r, fx, 0.5), colour); }, 4000);
    };

    APlayer_OpenA(player, stripesClip().c_str());
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    EXPECT_TRUE(shows(square, kGreen, 0.03));  // the green quarter fills the square
    EXPECT_TRUE(shows(square, kGreen, 0.97));
    EXPECT_TRUE(shows(wide, kRed, 0.1));  // three quarters fill the 3:1 one
    EXPECT_TRUE(shows(wide, kGreen, 0.5));
    EXPECT_TRUE(shows(wide, kBlue, 0.9));

    // A screen nobody can see is not drawn into, and gets the picture when it shows again.
    // (A video long enough to be still playing at the end.)
    APlayer_SetScreenShown(player, 1, FALSE);
    // Opened while screen 1 is hidden. The centre of that screen last showed the green stripe, so
    // the blue of this clip there would be a new drawing.
    APlayer_OpenA(player, blueClip().c_str());
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    ASSERT_TRUE(shows(square, kSolidBlue));
    pumpFor(500);
    // A single read after the square already shows the new clip and half a second more has passed,
    // enough for frames to have reached the wide screen if it were still drawn into.
    EXPECT_FALSE(isNear(pixelOf(wide, 0.5, 0.5), kSolidBlue));
    APlayer_SetScreenShown(player, 1, TRUE);
    EXPECT_TRUE(shows(wide, kSolidBlue));

    // Back to one screen: the other window goes.
    APlayer_SetScreens(player, screens, 1);
    // Looks for the engine's window by the class of whatever window lies at the rectangle's
    // centre. For the wide screen that point is 450,90 with either host. The buffer starts zeroed,
    // so if no class name can be read the comparison is with empty text and gives false.
    const auto videoWindowAt = [&](const RECT& r) {
        wchar_t className[64]{};
        const POINT centre{origin.x + (r.left + r.right) / 2, origin.y + (r.top + r.bottom) / 2};
        ::GetClassNameW(::WindowFromPoint(centre), className, static_cast<int>(std::size(className)));
        return std::wstring(className) == L"ZephyrDeskVideoWindow";
    };
    // Nothing is pumped after SetScreens, so the window has to be gone when that call returns.
    EXPECT_FALSE(videoWindowAt(wide));
    EXPECT_TRUE(videoWindowAt(square));
    EXPECT_TRUE(shows(square, kSolidBlue));
}

// Opened over a file that plays, a file (and the files passed over before one plays) leaves
// the window showing the last frame of the one until its own first frame replaces it.
TEST_P(APlayerPictureTest, TheLastFrameStaysUntilTheNextFileShowsItsFirstAlsoPastFilesThatFail) {
    const std::string corrupt = testDataFile("not_a_video.mp4");
    const struct {
        const char* name;
        std::vector<std::string> opened;  // each one after the one before could not be played
    } cases[] = {
        {"replaced", {blueClip()}},
        {"replaced by files that cannot be played, then by one that can", {corrupt, testDataFile("no_such.mp4"), blueClip()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationLog::resetAll();
        const APlayerHandle player = createHosted(40, 40, 160, 90);
        APlayer_OpenA(player, magentaClip().c_str());
        ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
        ASSERT_TRUE(waitForPicture(player, kMagenta));
        std::size_t next = 1;
        // As the program's controller passes over a file that cannot be played.
        NotificationLog::slot(0).setReaction([&](int previous, int state) {
            if (state == APLAYER_IDLE && previous == APLAYER_OPENING && next < c.opened.size()) {
                APlayer_OpenA(player, c.opened[next++].c_str());
            }
        });
        APlayer_OpenA(player, c.opened.front().c_str());
        const ColourChanges seen = watchPicture(
            player, {kMagenta, kSolidBlue},
            [&](int colour) { return colour == 1 && APlayer_GetState(player) == APLAYER_PLAYING; },
            2 * kStartTimeoutMs);
        EXPECT_EQ(seen.changedTo, std::vector<int>{1}) << "the last file's picture never showed";
        EXPECT_LE(seen.longestForeignMs, kLongestBlankMs) << "no video shown for " << seen.longestForeignMs << " ms";
        APlayer_Destroy(player);
    }
}

// The next file, named ahead, is made ready before the end and goes on at the end at once:
// the window goes from the last frame of the one to the first frame of the other. The end
// is told as always, and the open of that file in the end notification finds it playing
// (no player is started for it again). A file that follows itself loops the same way.
TEST_P(APlayerPictureTest, TheNextFileFollowsTheLastFrameAtOnceAndItsOpenFindsItPlaying) {
    const struct {
        const char* name;
        const std::string& next;
        Rgb colour;
    } cases[] = {{"another file", orangeClip(), kOrange}, {"the same file again", tealClip(), kTeal}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const APlayerHandle player = createHosted(40, 40, 160, 90);
        // The window's drawing path is chosen by a look at its first frames, which may take
        // longer than the one-second clip: the hand-over is watched on a window that shows.
        APlayer_OpenA(player, magentaClip().c_str());
        ASSERT_TRUE(waitForPicture(player, kMagenta));
        NotificationLog::resetAll();
        NotificationLog& log = NotificationLog::slot(0);
        SessionLedger& ledger = SessionLedger::instance();
        std::uint64_t startedAtTheEnd = 0;
        int stateAtTheEnd = -1;
        log.setReaction([&](int previous, int state) {
            if (previous != APLAYER_ENDED || state != APLAYER_IDLE || startedAtTheEnd) return;
            stateAtTheEnd = APlayer_GetState(player);
            startedAtTheEnd = ledger.started();
            APlayer_OpenA(player, c.next.c_str());
        });
        APlayer_OpenA(player, tealClip().c_str());
        APlayer_SetNextA(player, c.next.c_str());
        ASSERT_TRUE(waitForPicture(player, kTeal));
        const ColourChanges seen = watchPicture(
            player, {kTeal, c.colour},
            [&](int) { return startedAtTheEnd && log.countInto(APLAYER_PLAYING) == 2; }, 2 * kStartTimeoutMs);
        ASSERT_TRUE(startedAtTheEnd) << "no end";
        EXPECT_LE(seen.longestForeignMs, kLongestBlankMs) << "no video shown for " << seen.longestForeignMs << " ms";
        EXPECT_EQ(stateAtTheEnd, APLAYER_IDLE);
        EXPECT_EQ(ledger.started(), startedAtTheEnd) << "the next file was started again";
        EXPECT_EQ(fromTheEnd(log), (std::vector<std::pair<int, int>>{{5, 6}, {6, 0}, {0, 1}, {1, 5}}));
        EXPECT_TRUE(waitForPicture(player, c.colour));
        EXPECT_NEAR(APlayer_GetDuration(player), c.next == orangeClip() ? 2000 : 1000, 100);
        APlayer_Destroy(player);
    }
}

INSTANTIATE_TEST_SUITE_P(TopLevelAndChild, APlayerPictureTest, ::testing::Values(Host::TopLevel, Host::Child),
                         [](const ::testing::TestParamInfo<Host>& info) {
                             // Puts the host's name into the test's name in place of an index.
                             // GoogleTest accepts only letters, digits and underscores there.
                             return info.param == Host::Child ? "Child" : "TopLevel";
                         });

// A next file that cannot be opened, or never finishes opening, changes nothing of what
// the caller sees: the end and what follows it are told as without a next file, and the
// file the caller opens after it plays.
TEST_F(APlayerTest, ANextFileThatCannotBePlayedChangesNothing) {
    const StallingSource stalling;
    ASSERT_TRUE(stalling.registered());
    TempFolder folder;
    folder.writeFile(std::wstring(L"stalls") + kStallingExtension, "whatever");
    const std::string stalled = narrowToAnsi(folder.file(std::wstring(L"stalls") + kStallingExtension));
    const struct {
        const char* name;
        std::string next;  // named ahead and opened at the end; once it fails, the orange clip
    } cases[] = {{"none", ""},
                 {"missing", testDataFile("no_such_video.mp4")},
                 {"not a video", testDataFile("not_a_video.mp4")},
                 {"never finishes opening", stalled}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationLog::resetAll();
        EngineOptions options;
        options.timings.openTimeoutMs = 2000;
        const APlayerHandle player = createEngineWith(options, 40, 40, 160, 90);
        NotificationLog& log = NotificationLog::slot(0);
        const std::string opensAtTheEnd = c.next.empty() ? orangeClip() : c.next;
        log.setReaction([&](int previous, int state) {
            if (state != APLAYER_IDLE) return;
            if (previous == APLAYER_ENDED) APlayer_OpenA(player, opensAtTheEnd.c_str());
            if (previous == APLAYER_OPENING) APlayer_OpenA(player, orangeClip().c_str());
        });
        APlayer_OpenA(player, tealClip().c_str());
        APlayer_SetNextA(player, c.next.c_str());
        ASSERT_TRUE(pumpUntil([&] { return log.countInto(APLAYER_PLAYING) == 2; }, 3 * kStartTimeoutMs));
        EXPECT_TRUE(waitForPicture(player, kOrange));
        std::vector<std::pair<int, int>> seen = fromTheEnd(log);
        if (!c.next.empty()) {
            // The file named is opened at the end and fails there, as without a next file.
            const std::vector<std::pair<int, int>> expected{{5, 6}, {6, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 5}};
            EXPECT_EQ(seen, expected);
        } else {
            EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{5, 6}, {6, 0}, {0, 1}, {1, 5}}));
        }
        APlayer_Destroy(player);
    }
}

// Nobody opens the file that went on from the end: it is let go after a while, and the
// idle picture shows; so it does once a file that cannot be played is followed by nothing.
TEST_F(APlayerTest, TheIdlePictureShowsOnceNothingIsAskedForAfterAnEndOrAFailure) {
    const struct {
        const char* name;
        std::string opened, next;
    } cases[] = {{"an end, its next file opened by nobody", tealClip(), orangeClip()},
                 {"a file that cannot be played", testDataFile("not_a_video.mp4"), ""}};
    const std::vector<std::uint8_t> png = logoPictureBytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationLog::resetAll();
        EngineOptions options;
        options.timings.followerClaimMs = 500;
        const APlayerHandle player = createEngineWith(options, 40, 40, 160, 90);
        APlayer_SetCustomLogo(player, logoFromImageBytes(png.data(), png.size()));
        // Playing first: the picture held is the video's.
        APlayer_OpenA(player, magentaClip().c_str());
        ASSERT_TRUE(waitForPicture(player, kMagenta));
        SessionLedger& ledger = SessionLedger::instance();
        const std::uint64_t started = ledger.started();
        APlayer_OpenA(player, c.opened.c_str());
        APlayer_SetNextA(player, c.next.c_str());
        EXPECT_TRUE(pumpUntil([&] { return NotificationLog::slot(0).countInto(APLAYER_IDLE) == 1; }, kStartTimeoutMs));
        EXPECT_TRUE(pumpUntil([&] { return isNear(windowPixel(APlayer_GetWindow(player), 0.5, 0.5), kRed); },
                              kStartTimeoutMs))
            << "no idle picture";
        EXPECT_EQ(APlayer_GetState(player), APLAYER_IDLE);
        EXPECT_EQ(ledger.started(), started + (c.next.empty() ? 1 : 2));
        APlayer_Destroy(player);
    }
}

// The next file's first frame follows the end at once also while the thread of the
// engine (and of its caller) is busy: the hand-over waits for no message loop.
TEST_F(APlayerTest, TheNextFileTakesOverAtTheEndWhileTheCallersThreadIsBusy) {
    const APlayerHandle player = createChildEngine(40, 40, 160, 90);
    APlayer_OpenA(player, orangeClip().c_str());
    SessionLedger& ledger = SessionLedger::instance();
    const std::uint64_t started = ledger.started();
    APlayer_SetNextA(player, tealClip().c_str());
    ASSERT_TRUE(waitForPicture(player, kOrange));
    // Made ready (within its last two seconds, so at once), and given time to wait at its
    // first frame.
    ASSERT_TRUE(pumpUntil([&] { return ledger.started() == started + 1; }, kStartTimeoutMs));
    pumpFor(600);

    // The screen read from another thread while this one handles no message, past the end.
    RECT bounds{};
    ::GetWindowRect(APlayer_GetWindow(player), &bounds);
    const POINT centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    constexpr DWORD kBusyMs = 2500;
    std::future<std::vector<ColourSample>> watched = std::async(std::launch::async, [&] {
        return sampleScreenColour(centre, {kOrange, kTeal}, 5, kBusyMs - 200);
    });
    ::Sleep(kBusyMs);
    const ColourChanges seen = findColourChanges(watched.get());
    EXPECT_EQ(seen.changedTo, std::vector<int>{1}) << "the next file did not show while the thread was busy";
    EXPECT_LE(seen.longestForeignMs, kLongestBlankMs) << "no video shown for " << seen.longestForeignMs << " ms";
    // The caller then hears of the end as always.
    EXPECT_TRUE(pumpUntil([&] { return NotificationLog::slot(0).count(APLAYER_ENDED, APLAYER_IDLE) == 1; },
                          kStartTimeoutMs));
}

// A second player exists only around the end: none while the file has more than the
// last seconds to go, and none beside a player that draws into the window itself.
TEST_F(APlayerTest, ANextFileIsMadeReadyOnlyNearTheEndAndOnlyBesideTheMediaEngine) {
    SessionLedger& ledger = SessionLedger::instance();
    {
        const APlayerHandle player = createEngine(nullptr, 40, 40, 160, 90);
        APlayer_OpenA(player, magentaClip().c_str());
        APlayer_SetNextA(player, orangeClip().c_str());
        ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
        const std::uint64_t started = ledger.started();
        pumpFor(2000);
        EXPECT_EQ(ledger.started(), started) << "made ready ten seconds before the end";
        APlayer_Destroy(player);
    }
    NotificationLog::resetAll();
    EngineOptions options;
    options.player = PlayerChoice::MfPlay;
    const APlayerHandle player = createEngineWith(options, 40, 40, 160, 90);
    NotificationLog& log = NotificationLog::slot(0);
    log.setReaction([&](int previous, int state) {
        if (previous == APLAYER_ENDED && state == APLAYER_IDLE) APlayer_OpenA(player, orangeClip().c_str());
    });
    const std::uint64_t started = ledger.started();
    APlayer_OpenA(player, tealClip().c_str());
    APlayer_SetNextA(player, orangeClip().c_str());
    ASSERT_TRUE(pumpUntil([&] { return log.countInto(APLAYER_PLAYING) == 2; }, 3 * kStartTimeoutMs));
    EXPECT_EQ(ledger.started(), started + 2) << "a second player beside MFPlay's";
    EXPECT_TRUE(waitForPicture(player, kOrange));
}

TEST_F(APlayerTest, AFileThatNeverFinishesOpeningIsGivenUpAndTheNextOnePlays) {
    const StallingSource stalling;
    // Needed for the test to mean anything: without the stalling source the file, which holds just
    // a word of text, could fail like any unreadable one and reach the same states without the
    // timeout.
    ASSERT_TRUE(stalling.registered());
    TempFolder folder;
    const std::wstring stalled = folder.file(std::wstring(L"on_a_share_that_stopped") + kStallingExtension);
    folder.writeFile(std::wstring(L"on_a_share_that_stopped") + kStallingExtension, "whatever");

    EngineOptions options;
    // Part of the options given at creation. The wait below allows these 3 s plus the usual 10 s.
    options.timings.openTimeoutMs = 3000;
    const APlayerHandle player = createEngineWith(options, 40, 40, 160, 90);
    const NotificationLog& log = NotificationLog::slot(0);
    // APlayer_OpenA takes its path as bytes in the ANSI code page, while the temporary folder
    // gives wide text.
    APlayer_OpenA(player, narrowToAnsi(stalled).c_str());
    EXPECT_EQ(APlayer_GetState(player), APLAYER_OPENING);
    // Given up at the engine's open timeout, as a file that cannot be opened: no end.
    ASSERT_TRUE(waitForState(player, APLAYER_IDLE, static_cast<DWORD>(options.timings.openTimeoutMs) + kStartTimeoutMs));
    // Giving up looks to a listener just like a file that can't be opened: OPENING to IDLE, with
    // no ENDED.
    EXPECT_EQ(log.count(APLAYER_OPENING, APLAYER_IDLE), 1);
    EXPECT_EQ(log.countInto(APLAYER_ENDED), 0);

    // The player left behind costs its own thread, nothing of the engine's.
    APlayer_OpenA(player, blueClip().c_str());
    // The same engine has to be free for another file although the stalled opening never finished.
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    EXPECT_TRUE(waitForPicture(player, kSolidBlue));
}

// Windows 7 has no media engine: the engine plays through MFPlay there, on the same
// terms. Forced here, so that both players stay tested.
TEST_F(APlayerTest, TheMfPlayPlayerPlaysPausesAndEndsOnTheSameTerms) {
    EngineOptions options;
    options.player = PlayerChoice::MfPlay;
    const APlayerHandle player = createEngineWith(options, 40, 40, 320, 180);
    const NotificationLog& log = NotificationLog::slot(0);
    APlayer_OpenA(player, orangeClip().c_str());
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    EXPECT_TRUE(waitForPicture(player, kOrange));
    EXPECT_EQ(APlayer_GetVideoWidth(player), 320);
    EXPECT_NEAR(APlayer_GetDuration(player), 2000, 100);

    APlayer_Pause(player);
    ASSERT_TRUE(waitForState(player, APLAYER_PAUSED));
    APlayer_Play(player);
    // Play is not followed by a wait for PLAYING; the end itself shows that playback went on after
    // the pause.
    ASSERT_TRUE(pumpUntil([&] { return log.count(APLAYER_ENDED, APLAYER_IDLE) == 1; }, 2 * kStartTimeoutMs));
    pumpFor(1000);  // a late end event or clock sign must not repeat the end
    EXPECT_EQ(log.count(APLAYER_ENDED, APLAYER_IDLE), 1);
    EXPECT_EQ(log.count(APLAYER_PAUSING, APLAYER_PAUSED), 1);
    EXPECT_EQ(APlayer_GetState(player), APLAYER_IDLE);
}

// MFPlay's renderer is given the cropped part of the frame as its source, and stretches
// it over the window: the 4:1 stripes fill windows of other shapes as with the media
// engine. (Its renderer shows in top-level windows only under Wine.)
TEST_F(APlayerTest, TheMfPlayPlayerFillsItsWindowCroppedAtTheCentre) {
    EngineOptions options;
    options.player = PlayerChoice::MfPlay;
    for (const StripesWindow& shape : kStripesWindows) {
        const RECT& b = shape.bounds;
        const APlayerHandle player = createEngineWith(options, b.left, b.top, b.right - b.left, b.bottom - b.top);
        APlayer_OpenA(player, stripesClip().c_str());
        ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
        const HWND window = APlayer_GetWindow(player);
        for (const auto& [fx, color] : shape.columns) {
            for (double fy : {0.03, 0.5, 0.97}) {
                EXPECT_TRUE(pumpUntil([&] { return isNear(windowPixel(window, fx, fy), color); }, 4000))
                    << b.right - b.left << "x" << b.bottom - b.top << " at " << fx << "," << fy;
            }
        }
        APlayer_Destroy(player);
    }
}

// One thread creates the engine and pumps its messages, another makes the calls. The log must show
// the first thread for each notification.
TEST_F(APlayerTest, NotificationsArriveOnTheCreatingThreadAlsoForCallsFromOthers) {
    std::promise<APlayerHandle> created;
    // Manual reset and not yet signalled: once set, it stays set for the owner's polling.
    HANDLE stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(stop, nullptr);
    DWORD engineThread = 0;
    std::thread owner([&] {
        engineThread = ::GetCurrentThreadId();
        // Calls APlayer_Create directly and not the fixture's helper, so handles_ is not touched
        // from a second thread. The test destroys this engine itself.
        const APlayerHandle player = APlayer_Create(
            nullptr, 40, 40, 320, 180, 0, reinterpret_cast<INT_PTR>(NotificationLog::slot(0).routine()), 0, 0, 0, 0, 0, 0);
        created.set_value(player);
        // The owner has to keep pumping, or no notification would be delivered. The 30 s limit
        // ends the thread even if the event is never set.
        pumpUntil([&] { return ::WaitForSingleObject(stop, 0) == WAIT_OBJECT_0; }, 30000);
    });
    // Blocks until the owner has created the engine, so no call below can come before the handle
    // exists.
    const APlayerHandle player = created.get_future().get();
    ASSERT_NE(player, 0u);

    // Everything below is called from this thread, not the engine's.
    APlayer_OpenA(player, orangeClip().c_str());
    // Sleeps and does not pump, as the messages belong to the owner's loop. 500 rounds of 20 ms
    // make about 10 s, after which the state is read once more for the result.
    const auto stateBecomes = [&](int state) {
        for (int i = 0; i < 500 && APlayer_GetState(player) != state; ++i) ::Sleep(20);
        return APlayer_GetState(player) == state;
    };
    EXPECT_TRUE(stateBecomes(APLAYER_PLAYING));
    APlayer_Pause(player);
    EXPECT_TRUE(stateBecomes(APLAYER_PAUSED));
    APlayer_Destroy(player);
    EXPECT_EQ(APlayer_GetState(player), APLAYER_IDLE);

    ::SetEvent(stop);
    // After the join no further notification can arrive, and engineThread, written by the owner,
    // can be read without a race.
    owner.join();
    ::CloseHandle(stop);
    const std::vector<Notification> entries = NotificationLog::slot(0).entries();
    // At least four changes: into OPENING, PLAYING, PAUSING and PAUSED.
    EXPECT_GE(entries.size(), 4u);
    for (const Notification& entry : entries) EXPECT_EQ(entry.thread, engineThread) << entry.previous << "->" << entry.next;
}

TEST_F(APlayerTest, VolumeIsKeptOnTheProgramScale) {
    const APlayerHandle player = createEngine(nullptr, 40, 40, 160, 90);
    // A new engine starts at full volume, before any file is opened.
    EXPECT_EQ(APlayer_GetVolume(player), 100);
    const struct {
        // Values outside 0 to 100 are brought to the nearer end: 150 gives 100, -7 gives 0. Zero
        // stays zero here; turning it into 80 is a rule of the program's wrapper, not of the
        // engine.
        int set;
        int expected;
    } cases[] = {{50, 50}, {0, 0}, {100, 100}, {150, 100}, {-7, 0}, {1, 1}};
    for (const auto& c : cases) {
        APlayer_SetVolume(player, c.set);
        EXPECT_EQ(APlayer_GetVolume(player), c.expected) << c.set;
    }
    // The volume carries over to the next file.
    APlayer_SetVolume(player, 30);
    APlayer_OpenA(player, tealClip().c_str());
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    // 30 differs from the starting value of 100, so a volume reset by the open would show.
    EXPECT_EQ(APlayer_GetVolume(player), 30);
}

TEST_F(APlayerTest, ConfigValuesAreKeptPerInstance) {
    const APlayerHandle first = createEngine(nullptr, 40, 40, 100, 60);
    const APlayerHandle second = createEngine(nullptr, 200, 40, 100, 60);
    APlayer_SetConfigA(first, 7, "abc");
    // A null value is accepted and reads back as empty text, the same as a number that was never
    // set.
    APlayer_SetConfigA(first, 8, nullptr);
    EXPECT_STREQ(APlayer_GetConfigA(first, 7), "abc");
    EXPECT_STREQ(APlayer_GetConfigA(first, 8), "");
    // EXPECT_STREQ tells a null pointer from empty text, so callers can rely on getting a string
    // for an unknown number.
    EXPECT_STREQ(APlayer_GetConfigA(first, 9), "");
    // The second engine doesn't see what was set on the first.
    EXPECT_STREQ(APlayer_GetConfigA(second, 7), "");
    APlayer_SetConfigA(first, 7, "replaced");
    EXPECT_STREQ(APlayer_GetConfigA(first, 7), "replaced");
}

TEST_F(APlayerTest, LogoFillsTheWindowWhileNothingPlays) {
    const APlayerHandle player = createEngine(nullptr, 40, 40, 120, 60);
    const std::vector<std::uint8_t> png = logoPictureBytes();
    // The bitmap is not deleted here, because APlayer_SetCustomLogo takes it over.
    APlayer_SetCustomLogo(player, logoFromImageBytes(png.data(), png.size()));
    ASSERT_TRUE(waitForPicture(player, kRed));
    HWND window = APlayer_GetWindow(player);
    // Looks near two opposite corners: the picture has to be stretched over the window, not
    // centred at its own size of 32x16.
    for (double f : {0.02, 0.98}) EXPECT_TRUE(isNear(windowPixel(window, f, f), kRed)) << f;

    // A video still playing when its picture is looked for, however late the first frame.
    APlayer_OpenA(player, magentaClip().c_str());
    ASSERT_TRUE(waitForState(player, APLAYER_PLAYING));
    EXPECT_TRUE(waitForPicture(player, kMagenta));
    APlayer_Close(player);
    // The logo is kept while a video plays and comes back on Close without being set again.
    EXPECT_TRUE(waitForPicture(player, kRed));

    // Zero takes the logo away and leaves the window black.
    APlayer_SetCustomLogo(player, 0);
    EXPECT_TRUE(waitForPicture(player, Rgb{0, 0, 0}));
}

TEST(APlayerHandles, UnknownHandlesAreIgnored) {
    const APlayerHandle destroyed = APlayer_Create(nullptr, 0, 0, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0);
    APlayer_Destroy(destroyed);
    // Three kinds of handle without an engine: zero, a number that no creation gave, and one whose
    // engine is gone. The loop needs no window or log, so the test does without the fixture.
    for (APlayerHandle handle : {APlayerHandle{0}, APlayerHandle{12345}, destroyed}) {
        APlayer_OpenA(handle, "x.mp4");
        APlayer_Play(handle);
        APlayer_Pause(handle);
        APlayer_SetPosition(handle, 100);
        APlayer_SetVolume(handle, 50);
        APlayer_SetConfigA(handle, 1, "v");
        APlayer_Close(handle);
        APlayer_Destroy(handle);
        // Every getter has a neutral answer for such handles: zero, empty text or a null window.
        EXPECT_EQ(APlayer_GetState(handle), 0);
        EXPECT_EQ(APlayer_GetDuration(handle), 0);
        EXPECT_EQ(APlayer_GetPosition(handle), 0);
        EXPECT_EQ(APlayer_GetVideoWidth(handle), 0);
        EXPECT_EQ(APlayer_GetVideoHeight(handle), 0);
        EXPECT_EQ(APlayer_GetVolume(handle), 0);
        EXPECT_EQ(APlayer_GetBufferProgress(handle), 0);
        EXPECT_STREQ(APlayer_GetConfigA(handle, 1), "");
        EXPECT_EQ(APlayer_GetWindow(handle), nullptr);
        // The version belongs to the engine as a whole and is given without an instance.
        EXPECT_STRNE(APlayer_GetVersion(handle), "");

        // A logo handed to no instance is still released.
        HBITMAP logo = ::CreateBitmap(4, 4, 1, 32, nullptr);
        // Ownership passes with the call even when the handle leads nowhere, so the caller must
        // not delete the bitmap as well.
        APlayer_SetCustomLogo(handle, reinterpret_cast<INT_PTR>(logo));
        BITMAP info{};
        // GetObjectW gives 0 for a bitmap that no longer exists, which shows that it was released.
        EXPECT_EQ(::GetObjectW(logo, sizeof(info), &info), 0);
    }
}

TEST(APlayerHandles, CreateWithAnInvalidParentGivesNoHandle) {
    HWND notAWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFFFFF0));
    // Zero is the only sign of failure, and no instance is left behind that would need destroying.
    EXPECT_EQ(APlayer_Create(notAWindow, 0, 0, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0), 0u);
}

}  // namespace
