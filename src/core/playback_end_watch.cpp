/*
 * Judges from successive looks at the clock whether playback is over, so start, resume and seeked
 * must be called as those things happen.
 */
#include "core/playback_end_watch.h"

#include "core/mfplay_timings.h"

using mfplay_timing::kBackwardJumpMs;
using mfplay_timing::kNearEndMs;
using mfplay_timing::kStallGraceMs;
using mfplay_timing::kStandingStillMs;

void PlaybackEndWatch::start(std::int64_t nowMs) {
    *this = PlaybackEndWatch{};
    lastLookMs_ = nowMs;
    positionMovedAtMs_ = nowMs;
}

void PlaybackEndWatch::resume(std::int64_t nowMs) {
    // Both times move to now, which keeps the pause out of the playing time and the standing-still
    // time.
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
    // In a file of 60000 ms, a step from 59000 to 0 is an end; one from 30000 to 0 is not.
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
