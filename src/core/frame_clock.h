#pragma once
// When a playing video's player next looks for a new frame: at the time the next frame is
// due on the video's own clock (its presentation clock), counted from when the player
// asks, which is after it drew. A fixed wait after each draw adds the draw's own time to
// every frame: a 4K frame that takes 28 ms to draw, followed by half a frame interval of
// waiting, came every 44.5 ms instead of every 33.3.
//
// Times are the media's: 100 ns units on the presentation clock.

#include <cstdint>
#include <optional>

class FrameClock {
public:
    // Before the frame interval is known, frames are looked for as for a video of 50
    // frames a second.
    static constexpr std::uint32_t kFirstLookMs = 10;
    // While a due frame has not come (the decoder is behind, as with a 4K video decoded
    // on the processor, whose frames then come later than the clock at the decoder's own
    // pace), looked for this often: the media engine holds one frame, and one that comes
    // while the player waits longer is left out when the next one comes.
    static constexpr std::uint32_t kLateLookMs = 2;
    // Without a readable clock, when the clock went back (a seek back, the start again),
    // and when no new frame has come for two frame intervals (a stall, the end), frames
    // are looked for twice per frame interval, within these bounds.
    static constexpr std::uint32_t kShortestLookMs = 4;
    static constexpr std::uint32_t kLongestLookMs = 20;
    // The longest wait for a frame due later (a video of few frames a second).
    static constexpr std::uint32_t kLongestWaitMs = 100;
    // The shortest interval between frames taken as the video's own (250 a second).
    static constexpr std::int64_t kShortestInterval = 40000;

    // Whether a frame with time stamp `frameTime` is another than the last one drawn.
    bool isNew(std::int64_t frameTime) const { return frameTime != lastFrameTime_; }
    // Whether any frame was drawn yet.
    bool drewAny() const { return lastFrameTime_ >= 0; }
    // A new frame with time stamp `frameTime` was found, with the clock at `now`, to be drawn.
    void drew(std::int64_t frameTime, std::optional<std::int64_t> now);
    // Milliseconds from `now` (none: the clock cannot be read) to the next look.
    std::uint32_t msToNextLook(std::optional<std::int64_t> now) const;

private:
    std::uint32_t halfIntervalMs() const;

    std::int64_t lastFrameTime_ = -1;
    std::optional<std::int64_t> foundAt_;  // the clock when the last frame was found
    // The shortest interval between two frames drawn one after the other: frames left
    // out when the player fell behind must not make the next one look due later.
    std::int64_t frameInterval_ = 0;
};
