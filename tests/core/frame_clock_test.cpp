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
        {"drawn at once: halfway to the next frame first", {kT - kFrame, kT}, kT, 18},
        {"past halfway: when the next frame is due", {kT - kFrame, kT}, kT + 20 * kMs, 15},
        {"a 28 ms draw leaves the rest of the frame", {kT - kFrame, kT}, kT + 28 * kMs, 7},
        {"a frame found early waits past its interval", {kT - kFrame, kT}, kT - 5 * kMs, 23, -5 * kMs},
        {"frames left out while behind do not put the next one later", {kT - 4 * kFrame, kT - 3 * kFrame, kT},
         kT + 20 * kMs, 15},
        {"frames two apart: looked for again before the next-but-one is due", {kT - 2 * kFrame, kT}, kT + 5 * kMs,
         30},
        {"after a jump back the frames go by the same interval", {kT - kFrame, kT, 0}, 20 * kMs, 15},
        {"a few frames a second wait at most the longest wait", {kT - 10'000'000, kT}, kT, FrameClock::kLongestWaitMs},
    });
}

// A second of a video of 30 frames a second played by a player that looks when the clock
// says, drawing each new frame in `drawMs`: the frames it finds. Frame k comes at
// `comes(k)` on the clock; the media engine gives the newest frame that has come.
template <typename Comes>
int framesFoundInASecond(std::vector<std::int64_t> drawnBefore, std::int64_t start, std::int64_t drawMs,
                         Comes comes) {
    FrameClock clock;
    for (std::int64_t frame : drawnBefore) clock.drew(frame, start);
    int found = 0;
    for (std::int64_t now = start; now < start + 1000 * kMs;) {
        std::int64_t newest = -1;
        for (std::int64_t k = 0; comes(k) <= now; ++k) newest = k;
        if (newest >= 0 && clock.isNew(newest * kFrame)) {
            clock.drew(newest * kFrame, now);
            ++found;
            now += drawMs * kMs;
        }
        now += clock.msToNextLook(now) * kMs;
    }
    return found;
}

TEST(FrameClock, FindsEveryFrameThatComes) {
    const auto onTime = [](std::int64_t k) { return k * kFrame; };
    // The first two frames found two apart, as where the first ones come in a burst.
    EXPECT_GE(framesFoundInASecond({0, 2 * kFrame}, 2 * kFrame, 6, onTime), 29) << "a 6 ms draw";
    // A 4K frame drawn through memory: each draw takes most of a frame.
    EXPECT_GE(framesFoundInASecond({0, kFrame}, kFrame, 28, onTime), 29) << "a 28 ms draw";
    // A decoder that brings 27 frames a second of a video of 30, later and later (a 4K
    // video decoded on the processor).
    const auto behind = [](std::int64_t k) { return 500 * kMs + k * 370000; };
    EXPECT_GE(framesFoundInASecond({0, kFrame}, 500 * kMs, 28, behind), 26) << "a decoder behind";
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
