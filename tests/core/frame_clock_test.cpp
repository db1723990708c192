#include "core/frame_clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr std::int64_t kMs = 10000;      // 100 ns units
constexpr std::int64_t kFrame = 333333;  // 30 frames a second
constexpr std::int64_t kT = 50'000'000;  // 5 s into the video

struct Case {
    const char* what;
    std::vector<std::int64_t> drawn;  // time stamps of the frames drawn, in order
    std::optional<std::int64_t> now;  // the presentation clock when the player asks
    std::uint32_t expectedMs;
    std::int64_t lag = 0;  // how much later on the clock each frame was found than its time stamp
};

void expectLooks(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        FrameClock clock;
        for (std::int64_t frame : c.drawn) clock.drew(frame, frame + c.lag);
        EXPECT_EQ(clock.msToNextLook(c.now), c.expectedMs) << c.what;
    }
}

TEST(FrameClock, TheNextLookIsWhenTheNextFrameIsDueOnTheClock) {
    expectLooks({
        {"drawn at once: a whole frame to wait", {kT - kFrame, kT}, kT, 35},
        {"a 28 ms draw leaves the rest of the frame", {kT - kFrame, kT}, kT + 28 * kMs, 7},
        {"a frame found early waits past its interval", {kT - kFrame, kT}, kT - 5 * kMs, 40, -5 * kMs},
        {"frames left out while behind do not put the next one later", {kT - 4 * kFrame, kT - 3 * kFrame, kT},
         kT + 10 * kMs, 25},
        {"after a jump back the frames go by the same interval", {kT - kFrame, kT, 0}, 10 * kMs, 25},
        {"a few frames a second wait at most the longest wait", {kT - 10'000'000, kT}, kT, FrameClock::kLongestWaitMs},
    });
}

TEST(FrameClock, LooksSoonWhileFramesComeLate) {
    expectLooks({
        {"the draw took longer than a frame", {kT - kFrame, kT}, kT + 40 * kMs, FrameClock::kLateLookMs},
        {"no new frame yet a frame after the due time", {kT - kFrame, kT}, kT + 2 * kFrame, FrameClock::kLateLookMs},
        // A decoder that cannot keep up: its frames come a second behind the clock, at its
        // own pace; waiting half a frame after each draw would leave every other one out.
        {"frames a second behind the clock, after a 26 ms draw", {kT - kFrame, kT}, kT + 1'000 * kMs + 26 * kMs,
         FrameClock::kLateLookMs, 1'000 * kMs},
    });
}

TEST(FrameClock, WithoutAClockToGoByLooksTwicePerFrame) {
    expectLooks({
        {"no frame yet", {}, kT, FrameClock::kFirstLookMs},
        {"one frame: no interval yet", {kT}, kT, FrameClock::kFirstLookMs},
        {"two frames closer than a video's frames", {kT, kT + 1000}, kT + 1000, FrameClock::kFirstLookMs},
        {"the clock cannot be read", {kT - kFrame, kT}, std::nullopt, 16},
        {"nor at 60 frames a second", {kT - 166667, kT}, std::nullopt, 8},
        {"half a frame is at most the longest look", {kT - 10'000'000, kT}, std::nullopt, FrameClock::kLongestLookMs},
        {"half a frame is at least the shortest look", {kT - 41667, kT}, std::nullopt, FrameClock::kShortestLookMs},
        {"the clock went back (a seek, the start again)", {kT - kFrame, kT}, 0, 16},
        {"no new frame for three frames (a stall, the end)", {kT - kFrame, kT}, kT + 3 * kFrame, 16},
        {"nor when frames came late before", {kT - kFrame, kT}, kT + 1'000 * kMs + 3 * kFrame, 16, 1'000 * kMs},
    });
}

TEST(FrameClock, TellsANewFrameByItsTimeStamp) {
    FrameClock clock;
    EXPECT_FALSE(clock.drewAny());
    EXPECT_TRUE(clock.isNew(0));
    clock.drew(0, 0);
    EXPECT_TRUE(clock.drewAny());
    EXPECT_FALSE(clock.isNew(0));
    EXPECT_TRUE(clock.isNew(kFrame));
}

}  // namespace
