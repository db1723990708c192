#include "core/playback_end_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Look {
    std::int64_t nowMs;
    std::int64_t positionMs;  // -1: the player gave none
    bool end;
};

// Plays one script of clock readings for a video of `durationMs`, started at 0.
void expectLooks(std::int64_t durationMs, const std::vector<Look>& looks) {
    PlaybackEndWatch watch;
    watch.start(0);
    for (const Look& look : looks) {
        EXPECT_EQ(watch.reachedEnd(look.positionMs, durationMs, look.nowMs), look.end)
            << "at " << look.nowMs << " ms, position " << look.positionMs;
    }
}

TEST(PlaybackEndWatch, EndsWhenTheClockReachesTheDuration) {
    expectLooks(2000, {{200, 180, false}, {1800, 1790, false}, {2000, 2000, true}});
    expectLooks(2000, {{1800, 1790, false}, {2600, 2560, true}});  // ran on past the end
}

TEST(PlaybackEndWatch, EndsWhenTheClockFallsBackToZeroNearTheEnd) {
    expectLooks(2000, {{1000, 1000, false}, {1780, 1780, false}, {2000, 0, true}});
}

TEST(PlaybackEndWatch, AJumpBackEarlyInTheVideoIsNoEnd) {
    expectLooks(10000, {{1000, 1000, false}, {1200, 0, false}, {1400, 200, false}});
}

TEST(PlaybackEndWatch, AClockStandingStillEndsOnlyAfterTheFullLengthAndAGrace) {
    // Frozen at 500 ms: not the end while the video has not had its playing time.
    expectLooks(2000, {{500, 500, false}, {3000, 500, false}, {3900, 500, false}, {4100, 500, true}});
    // A clock that keeps moving is never cut short, even when it runs slow.
    expectLooks(2000, {{3000, 900, false}, {4100, 1000, false}, {5000, 1100, false}});
    // No position at all: the playing time alone decides.
    expectLooks(2000, {{1000, -1, false}, {3000, -1, false}, {4100, -1, true}});
}

TEST(PlaybackEndWatch, UnknownDurationNeverEnds) {
    expectLooks(0, {{1000, 1000, false}, {5000, 0, false}, {60000, 0, false}});
}

TEST(PlaybackEndWatch, PausedTimeDoesNotCountAsPlaying) {
    PlaybackEndWatch watch;
    watch.start(0);
    EXPECT_FALSE(watch.reachedEnd(900, 2000, 900));
    watch.resume(60000);  // paused for about a minute
    EXPECT_FALSE(watch.reachedEnd(900, 2000, 61500));
    EXPECT_FALSE(watch.reachedEnd(900, 2000, 62000));
    EXPECT_TRUE(watch.reachedEnd(900, 2000, 63200));
}

TEST(PlaybackEndWatch, ASeekBackNearTheEndIsNoEnd) {
    PlaybackEndWatch watch;
    watch.start(0);
    EXPECT_FALSE(watch.reachedEnd(1800, 2000, 1800));
    watch.seeked(100, 1850);
    EXPECT_FALSE(watch.reachedEnd(120, 2000, 1900));
    EXPECT_FALSE(watch.reachedEnd(300, 2000, 2100));
}

}  // namespace
