#include "core/frame_clock.h"

#include <algorithm>

namespace {

constexpr std::int64_t kPerMs = 10000;  // 100 ns units in a millisecond

}  // namespace

void FrameClock::drew(std::int64_t frameTime, std::optional<std::int64_t> now) {
    const std::int64_t step = frameTime - lastFrameTime_;
    if (lastFrameTime_ >= 0 && step >= kShortestInterval) {
        frameInterval_ = frameInterval_ > 0 ? std::min(frameInterval_, step) : step;
    }
    lastFrameTime_ = frameTime;
    foundAt_ = now;
}

std::uint32_t FrameClock::msToNextLook(std::optional<std::int64_t> now) const {
    if (frameInterval_ <= 0) return kFirstLookMs;
    if (!now || lastFrameTime_ < 0) return halfIntervalMs();
    const std::int64_t untilDue = lastFrameTime_ + frameInterval_ - *now;
    // The clock behind the last frame by more than a frame says nothing of the next.
    if (untilDue > 2 * frameInterval_) return halfIntervalMs();
    if (untilDue > 0) {
        // Halfway to the due frame it looks too: an interval taken at twice the video's
        // (two frames apart at the start, where frames come in a burst) would otherwise
        // leave every other frame out for good, as no frame in between is ever seen.
        const std::int64_t untilHalfway = untilDue - frameInterval_ / 2;
        const std::int64_t until = untilHalfway > 0 ? untilHalfway : untilDue;
        // Rounded up, and a millisecond more: woken a moment early, the player finds no
        // new frame and must look again.
        const std::int64_t ms = (until + kPerMs - 1) / kPerMs + 1;
        return static_cast<std::uint32_t>(std::min<std::int64_t>(ms, kLongestWaitMs));
    }
    // Due or overdue: soon while frames come, however late they are on the clock.
    const bool framesCome = foundAt_ && *now - *foundAt_ <= 2 * frameInterval_;
    return framesCome ? kLateLookMs : halfIntervalMs();
}

std::uint32_t FrameClock::halfIntervalMs() const {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(frameInterval_ / kPerMs / 2, kShortestLookMs, kLongestLookMs));
}
