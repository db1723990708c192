#pragma once
// The playback engine's phase and how events move it: a pure function from (phase, event)
// to the next phase, the commands the engine carries out on its player, and the state
// changes it reports. The engine feeds every event it learns of (requests from its
// caller, its player's reports, its timers) through engineStep and does what comes out.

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

enum class EnginePhase {
    Idle,           // no player: nothing opened, or after an end, a failure, a close
    Opening,        // a new player opens the file and plays it as soon as it can
    OpeningPaused,  // the same, with a pause asked for meanwhile: it pauses once it plays
    Playing,
    Pausing,        // the player was asked to pause
    Paused,
    Resuming,       // the paused player was asked to play on
    Restarting,     // a new player opens the file to go on where the old one was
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
    ResumeTimedOut,  // the player did not confirm a resume in time
    PlayerStalled,   // the player plays, but its clock has stood still too long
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
};

struct EngineStateChange {
    int previous;
    int next;
    bool operator==(const EngineStateChange&) const = default;
};

struct EngineStep {
    EnginePhase phase;
    std::vector<EngineCommand> commands;
    std::vector<EngineStateChange> reports;  // in order; the end of a file is 6 and then 0
};

// What the engine knows beside its phase.
struct EngineFacts {
    bool hasFile = false;  // a file was opened (and not closed): Play can start it again
};

// The state code that callers see in a phase.
int engineStateCode(EnginePhase phase);

// A player is opening the file and has not played it yet.
bool isOpeningPhase(EnginePhase phase);

EngineStep engineStep(EnginePhase phase, EngineEvent event, const EngineFacts& facts);
