#pragma once
// How long the playback engine waits for its player before it takes the player to hang
// and goes on without it. A player runs on a thread of its own; one that hangs inside
// Media Foundation costs that thread, never the program. The values are the defaults;
// an engine can be made with others (tests make them short).

#include <cstdint>

struct EngineTimings {
    // A file that has not started playing by then never will: an open can stall (a file
    // on a share that stopped answering; under Wine, now and then a file that plays
    // elsewhere), and the next video must not wait for it for ever.
    std::int64_t openTimeoutMs = 20000;
    // A player that does not confirm a resume by then is taken to hang: the file is
    // opened again in a new player and goes on from where it was. A pause not confirmed
    // by then is taken as done.
    std::int64_t resumeTimeoutMs = 3000;
    // A file asked for while the player still settles a change waits for it this long at
    // most: a healthy open settles within a second here, also on a busy machine, while a
    // hanging one would keep the user's next video waiting for the whole open timeout.
    // At most one new player starts per this long, however fast the requests come.
    std::int64_t openWishPatienceMs = 3000;
    // A player that plays but whose clock has not moved for this long has stopped (its
    // thread hangs in the decoder or the video device): the file is given up as one that
    // fails while it plays.
    std::int64_t stallTimeoutMs = 8000;
    // How often the engine looks at the clock of a playing file for the stall above.
    std::int64_t clockWatchPeriodMs = 1000;
    // A player that has not shut down by then has hung; the diagnostic trace says so.
    std::int64_t closeHangMs = 10000;
    // The next file is opened this long before the current one ends, to be ready to play
    // at the end: under Wine 8 its player has its file open and the way to its frames made
    // 0.1 to 0.3 s after it was given a 1080p file (more on a busy machine, or a file on a
    // slow drive), and a whole open and start takes about 0.6 s; a second player costs
    // nothing before, and next to nothing while it waits.
    std::int64_t prepareNextMs = 2000;
    // The file that went on from an end waits this long to be asked for (the caller does
    // in its end notification) before it is let go as wanted by nobody.
    std::int64_t followerClaimMs = 2000;
    // A window's drawing path is checked on the screen this long after its first frame:
    // the system's compositor shows a frame a moment after it was drawn.
    std::int64_t screenCheckSettleMs = 150;
    // A look at the screen that could not tell, or found the window covered, is made again
    // this much later.
    std::int64_t screenCheckRetryMs = 1000;
};
