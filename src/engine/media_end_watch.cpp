#include "engine/media_end_watch.h"

namespace {
// A jump back from this close to the end means the clock stopped at the end.
constexpr std::int64_t kNearEndMs = 1500;
// Smaller backward steps are clock jitter, not a jump.
constexpr std::int64_t kBackwardJumpMs = 300;
// A clock that stands still is only taken as the end once the video has had its full
// length of playing time and this much more.
constexpr std::int64_t kStallGraceMs = 2000;
constexpr std::int64_t kStandingStillMs = 1000;
}  // namespace

void PlaybackEndWatch::start(std::int64_t nowMs) {
    *this = PlaybackEndWatch{};
    lastLookMs_ = nowMs;
    positionMovedAtMs_ = nowMs;
}

void PlaybackEndWatch::resume(std::int64_t nowMs) {
    lastLookMs_ = nowMs;
    positionMovedAtMs_ = nowMs;
}

void PlaybackEndWatch::seeked(std::int64_t positionMs, std::int64_t nowMs) {
    lastPositionMs_ = positionMs;
    positionMovedAtMs_ = nowMs;
}

bool PlaybackEndWatch::reachedEnd(std::int64_t positionMs, std::int64_t durationMs, std::int64_t nowMs) {
    if (nowMs > lastLookMs_) playedMs_ += nowMs - lastLookMs_;
    lastLookMs_ = nowMs;
    if (durationMs <= 0) return false;

    const bool known = positionMs >= 0;
    if (known && positionMs >= durationMs) return true;
    if (known && lastPositionMs_ >= durationMs - kNearEndMs && positionMs < lastPositionMs_ - kBackwardJumpMs) {
        return true;
    }
    if (known && positionMs != lastPositionMs_) {
        lastPositionMs_ = positionMs;
        positionMovedAtMs_ = nowMs;
        return false;
    }
    return playedMs_ >= durationMs + kStallGraceMs && nowMs - positionMovedAtMs_ >= kStandingStillMs;
}
