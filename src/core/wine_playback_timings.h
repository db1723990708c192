#pragma once
// The playback engine's timings that Media Foundation under Wine 8 asks for, in one
// place, each with the behaviour seen there. On Windows the player keeps its promises
// and these only bound what it never needs: none of them delays a working playback by
// more than the end margin.

#include <cstdint>

namespace wine_timing {

// Playback stops this long before the end of a file and the end is reported then: a
// player that runs into the end hangs in its video renderer now and then (no end event,
// and a later shut-down or new file hangs with it). The missing frames go unnoticed.
inline constexpr std::int64_t kEndMarginMs = 120;

// The end event does not always come, so the clock is looked at this often while a
// file plays (and once more just before the end margin).
inline constexpr std::int64_t kClockWatchPeriodMs = 200;

// A file that has not started playing by then never will: an open can stall (seen with
// a 1080p file), and the next file must not wait for it for ever.
inline constexpr std::int64_t kOpenTimeoutMs = 20000;

// The player accepts a resume request and sometimes never carries it out: a resume not
// confirmed by then restarts the file instead, and so does every later resume.
inline constexpr std::int64_t kResumeTimeoutMs = 1200;

// A player that was asked to play is shut down only this long after it was quiesced:
// shutting down a player whose last request has not taken effect (about 10 ms) can
// crash Media Foundation.
inline constexpr std::int64_t kPauseSettleMs = 150;

// How long the engine's destruction waits for the players it is closing (a shut-down
// takes well under a second); a player that hangs stays with its closing thread.
inline constexpr std::int64_t kCloseWaitMs = 3000;

// A shut-down that has not finished by then has hung: the video renderer deadlocks now
// and then when its clock stops (about one player in three hundred), and Media
// Foundation's work queue stays blocked with it, so that later files do not open. The
// engine says so in the diagnostic trace.
inline constexpr std::int64_t kCloseHangMs = 10000;

// The clock's own signs of the end, for an end event that does not come: the clock
// running past the duration, jumping back from within kNearEndMs of the end by more
// than kBackwardJumpMs (smaller steps back are jitter), or standing still for
// kStandingStillMs once the file has had its full length of playing time and
// kStallGraceMs more (a slow clock is never cut short).
inline constexpr std::int64_t kNearEndMs = 1500;
inline constexpr std::int64_t kBackwardJumpMs = 300;
inline constexpr std::int64_t kStallGraceMs = 2000;
inline constexpr std::int64_t kStandingStillMs = 1000;

}  // namespace wine_timing
