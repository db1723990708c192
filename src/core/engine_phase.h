#pragma once
// The playback engine's course and how events move it: a pure function from where the
// engine stands and an event to where it stands next, the commands the engine carries
// out on its player, and the state changes it reports. The engine feeds every event it
// learns of (requests from its caller, its player's reports, its timers) through
// engineStep and does what comes out.
//
// One wish at a time. The player is given one change at a time (open a file, pause,
// resume) and is left to settle it: it reports playing or paused, ends, fails, or its
// deadline passes. Requests that come meanwhile are not handed on; they only change
// the wish (play or pause; a file to open), the latest replacing the earlier, and the
// wish is carried out once the player has settled. Callers see the wish at once in the
// state code (a pause asked for during a resume reads as pausing). Closing is carried out
// at once: letting a player go never waits for it. A file wished for while a player
// still opens another is opened once that one plays, or when the wish has waited too
// long (the engine's WishOverdue): an open that hangs is no reason to keep the user's
// next video waiting for its whole open timeout.
//
// The next file. When the caller has said which file follows the current one, a second
// player opens it shortly before the current file ends (NextDue) and waits, not playing,
// silent and drawing nothing; it gets no requests but its one change: at the end it
// takes the current player's place and plays (HandOver), so that its first frame follows
// the last one without the time it takes to open a file. The end is reported as any end (6, then 0) and the engine
// reads as idle until the caller asks for that file, as it does in its end notification:
// the open then finds it playing and is answered as an open that played at once (1, 5).
// A next file whose player fails, or that is asked for by nobody in time, changes nothing
// of what plays; a next file not yet ready at the end takes over all the same and shows
// its first frame once it has one.
//
// The picture. The windows keep the last frame drawn, from one file to the next, until
// the next player draws (also while files that do not play are passed over); the idle
// picture shows only once nothing plays at all: after a close, or when the caller, told
// of an end or a failure, asked for nothing more (IdleSettled).

#include <vector>

// The engine's state codes as its callers see them (the same numbers as the engine
// interface's states).
namespace engine_state {
inline constexpr int kIdle = 0;
inline constexpr int kOpening = 1;
inline constexpr int kPausing = 2;
inline constexpr int kPaused = 3;
inline constexpr int kPlayStarting = 4;
inline constexpr int kPlaying = 5;
inline constexpr int kEnded = 6;
}  // namespace engine_state

// What the player is doing. Idle, Playing and Paused are settled; in the others a
// change is under way, and each has a deadline.
enum class EnginePhase {
    Idle,        // no player: nothing opened, or after an end, a failure, a close
    Opening,     // a new player opens the file and plays it as soon as it can
    Playing,
    Pausing,     // the player was asked to pause
    Paused,
    Resuming,    // the paused player was asked to play on
    Restarting,  // a new player opens the file to go on where the old one was
    // The player of the next file went on from the end of the last one (asked to play)
    // and nobody has asked for that file yet: reads as idle.
    Following,
    FollowingPlays,  // ... and it confirmed playing
};

// Where the engine stands: its player's phase and what its caller asked for meanwhile.
struct EngineStatus {
    EnginePhase phase = EnginePhase::Idle;
    bool pauseWished = false;  // the caller's last play/pause was a pause (never while idle)
    bool openWished = false;   // a file was given while the player was busy (never while settled)
    bool nextPrepared = false; // a player of its own opens the next file, or has, to follow this one
    bool operator==(const EngineStatus&) const = default;
};

enum class EngineEvent {
    OpenRequested,   // a file was given to play (the engine keeps which)
    CloseRequested,
    PlayRequested,
    PauseRequested,
    PlayerPlaying,   // the current player confirmed playing
    PlayerPaused,    // the current player confirmed pausing
    PlayerEnded,     // the current player reached the end of the file
    PlayerFailed,    // the file cannot be opened, or the player failed while playing it
    OpenTimedOut,    // a file that has not started playing by now never will
    PauseTimedOut,   // the player did not confirm a pause in time
    ResumeTimedOut,  // the player did not confirm a resume in time
    PlayerStalled,   // the player plays, but its clock has stood still too long
    WishOverdue,     // a file wished for has waited long enough for the busy player
    NextDue,         // the playing file nears its end and the caller said which file follows
    NextFailed,      // the next file's player cannot open it
    NextWithdrawn,   // the caller named another next file, or none
    ClaimOverdue,    // nobody asked for the file that went on from the end
    IdleSettled,     // idle since the caller was told why, and it asked for no other file
};

enum class EngineCommand {
    RetireSession,             // let the current player go (it shuts down on its own thread)
    StartSession,              // a new player starts opening the current file and plays it
    Play,                      // ask the current player to play
    Pause,                     // ask the current player to pause
    RememberPosition,          // note where the file is, to go on there after a restart
    LearnFile,                 // the file plays for the first time: learn its length and shape
    SeekToRememberedPosition,  // go on where the file was
    ReportFailure,             // tell the diagnostic trace why the file does not play
    PrepareNext,               // a player of its own opens the next file and waits to follow this one
    RetireNext,                // let the next file's player go
    HandOver,                  // the next file's player replaces the current one (let go) and goes on
    ShowIdlePicture,           // nothing plays at all: the windows show the idle picture
};

struct EngineStateChange {
    int previous;
    int next;
    bool operator==(const EngineStateChange&) const = default;
};

struct EngineStep {
    EngineStatus status;
    std::vector<EngineCommand> commands;     // in order
    std::vector<EngineStateChange> reports;  // in order; the end of a file is 6 and then 0
};

// What the engine knows beside its status.
struct EngineFacts {
    bool hasFile = false;  // a file was opened (and not closed): Play can start it again
    // The file just asked for is the one that went on from the end of the last.
    bool askedFileFollows = false;
};

// The state code that callers see.
int engineStateCode(const EngineStatus& status);

// A player is opening the file and has not played it yet.
bool isOpeningPhase(EnginePhase phase);

// The player has settled: no change of its is under way.
bool isSettledPhase(EnginePhase phase);

// The player of the next file went on from an end, and nobody has asked for that file yet.
bool isFollowingPhase(EnginePhase phase);

EngineStep engineStep(const EngineStatus& status, EngineEvent event, const EngineFacts& facts);
