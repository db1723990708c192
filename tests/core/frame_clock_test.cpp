#include "core/frame_clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr std::int64_t kMs = 10000;        // 100 ns units
constexpr std::int64_t kFrame = 333333;    // 30 frames a second
constexpr std::int64_t kT = 50'000'000;    // 5 s into the video

struct Case {
    const char* what;
    std::vector<std::int64_t> drawn;  // time stamps of the frames drawn, in order
    std::optional<std::int64_t> now;  // the presentation clock when the player asks
    std::uint32_t expectedMs;
};

TEST(FrameClock, TheNextLookIsWhenTheNextFrameIsDueOnTheClock) {
    const Case cases[] = {
        {"drawn at once: a whole frame to wait", {kT - kFrame, kT}, kT, 35},
        {"a 28 ms draw leaves the rest of the frame", {kT - kFrame, kT}, kT + 28 * kMs, 7},
        {"a 33 ms draw leaves a moment", {kT - kFrame, kT}, kT + 33 * kMs, 2},
        {"a frame drawn early waits past its interval", {kT - kFrame, kT}, kT - 5 * kMs, 40},
        {"frames left out while behind do not put the next one later",
         {kT - 4 * kFrame, kT - 3 * kFrame, kT}, kT + 10 * kMs, 25},
        {"after a jump back the frames go by the same interval", {kT - kFrame, kT, 0}, 10 * kMs, 25},
        {"a few frames a second wait at most the longest wait", {kT - 10'000'000, kT}, kT, FrameClock::kLongestWaitMs},
    };
    for (const Case& c : cases) {
        FrameClock clock;
        for (std::int64_t frame : c.drawn) clock.drew(frame);
        EXPECT_EQ(clock.msToNextLook(c.now), c.expectedMs) << c.what;
    }
}

TEST(FrameClock, LooksSoonWhileTheDueFrameHasNotCome) {
    const Case cases[] = {
        {"the draw took longer than a frame", {kT - kFrame, kT}, kT + 40 * kMs, FrameClock::kLateLookMs},
        {"the due frame is late by a frame", {kT - kFrame, kT}, kT + 2 * kFrame, FrameClock::kLateLookMs},
    };
    for (const Case& c : cases) {
        FrameClock clock;
        for (std::int64_t frame : c.drawn) clock.drew(frame);
        EXPECT_EQ(clock.msToNextLook(c.now), c.expectedMs) << c.what;
    }
}

TEST(FrameClock, WithoutAClockToGoByLooksTwicePerFrame) {
    const Case cases[] = {
        {"no frame yet", {}, kT, FrameClock::kFirstLookMs},
        {"one frame: no interval yet", {kT}, kT, FrameClock::kFirstLookMs},
        {"two frames closer than a video's frames", {kT, kT + 1000}, kT + 1000, FrameClock::kFirstLookMs},
        {"the clock cannot be read", {kT - kFrame, kT}, std::nullopt, 16},
        {"nor at 60 frames a second", {kT - 166667, kT}, std::nullopt, 8},
        {"half a frame is at most the longest look", {kT - 10'000'000, kT}, std::nullopt, FrameClock::kLongestLookMs},
        {"half a frame is at least the shortest look", {kT - 41667, kT}, std::nullopt, FrameClock::kShortestLookMs},
        {"the clock went back (a seek, the start again)", {kT - kFrame, kT}, 0, 16},
        {"no frame for three frames (a stall, the end)", {kT - kFrame, kT}, kT + 4 * kFrame, 16},
    };
    for (const Case& c : cases) {
        FrameClock clock;
        for (std::int64_t frame : c.drawn) clock.drew(frame);
        EXPECT_EQ(clock.msToNextLook(c.now), c.expectedMs) << c.what;
    }
}

TEST(FrameClock, TellsANewFrameByItsTimeStamp) {
    FrameClock clock;
    EXPECT_FALSE(clock.drewAny());
    EXPECT_TRUE(clock.isNew(0));
    clock.drew(0);
    EXPECT_TRUE(clock.drewAny());
    EXPECT_FALSE(clock.isNew(0));
    EXPECT_TRUE(clock.isNew(kFrame));
}

}  // namespace
