#pragma once
// The timings of the MFPlay player (the engine's player on Windows 7, which has no media
// engine), each with the behaviour seen with it under Wine 8. On Windows MFPlay keeps its
// promises and these only bound what it never needs: none of them delays a working
// playback by more than the end margin.

#include <cstdint>

namespace mfplay_timing {

// Playback stops this long before the end of a file and the end is reported then: a
// player that runs into the end hangs in its video renderer now and then (no end event,
// and a later shut-down or new file hangs with it). The missing frames go unnoticed.
inline constexpr std::int64_t kEndMarginMs = 120;

// The end event does not always come, so the clock is looked at this often while a
// file plays (and once more just before the end margin).
inline constexpr std::int64_t kClockWatchPeriodMs = 200;

// A player that was asked to play is shut down only this long after it was paused:
// shutting down a player whose last request has not taken effect (about 10 ms) can
// crash Media Foundation.
inline constexpr std::int64_t kPauseSettleMs = 150;

// The clock's own signs of the end, for an end event that does not come: the clock
// running past the duration, jumping back from within kNearEndMs of the end by more
// than kBackwardJumpMs (smaller steps back are jitter), or standing still for
// kStandingStillMs once the file has had its full length of playing time and
// kStallGraceMs more (a slow clock is never cut short).
inline constexpr std::int64_t kNearEndMs = 1500;
inline constexpr std::int64_t kBackwardJumpMs = 300;
inline constexpr std::int64_t kStallGraceMs = 2000;
inline constexpr std::int64_t kStandingStillMs = 1000;

}  // namespace mfplay_timing
