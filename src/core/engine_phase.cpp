#include "core/engine_phase.h"

namespace {

using Phase = EnginePhase;
using Command = EngineCommand;
using Commands = std::vector<Command>;

// What a transition does besides its next status.
struct Move {
    EngineStatus status;
    Commands commands;
    bool throughEnd = false;
};

Move stay(const EngineStatus& status) { return {status, {}}; }

Move idle(Commands commands, bool throughEnd = false) { return {EngineStatus{}, std::move(commands), throughEnd}; }

// A new player for the current file, in place of the one there is (if any).
Move openAnew(EngineStatus status, Commands commands) {
    commands.push_back(Command::StartSession);
    status.phase = Phase::Opening;
    status.openWished = false;
    return {status, std::move(commands)};
}

// The player of a file that does not play is let go; a file wished for meanwhile is
// opened in its place.
Move failure(const EngineStatus& status) {
    if (status.openWished) return openAnew(status, {Command::RetireSession, Command::ReportFailure});
    return idle({Command::RetireSession, Command::ReportFailure});
}

// The player has just settled (playing or paused): what was wished meanwhile is carried
// out now, one change at a time.
Move settle(Move move) {
    EngineStatus& status = move.status;
    // What the player would have done with its file no longer matters.
    if (status.openWished) return openAnew(status, {Command::RetireSession});
    if (status.phase == Phase::Playing && status.pauseWished) {
        status.phase = Phase::Pausing;
        move.commands.insert(move.commands.end(), {Command::RememberPosition, Command::Pause});
    } else if (status.phase == Phase::Paused && !status.pauseWished) {
        status.phase = Phase::Resuming;
        move.commands.push_back(Command::Play);
    }
    return move;
}

Move move(EngineStatus status, EngineEvent event, const EngineFacts& facts) {
    const Phase phase = status.phase;
    switch (event) {
    case EngineEvent::OpenRequested:
        status.pauseWished = false;  // a new file plays at once
        if (phase == Phase::Idle) return openAnew(status, {});
        if (isSettledPhase(phase)) return openAnew(status, {Command::RetireSession});
        status.openWished = true;
        return stay(status);

    case EngineEvent::CloseRequested:
        return idle(phase == Phase::Idle ? Commands{} : Commands{Command::RetireSession});

    case EngineEvent::PlayRequested:
        status.pauseWished = false;
        if (phase == Phase::Idle) {  // after an end or a failure: the file again, from its start
            return facts.hasFile ? openAnew(status, {}) : stay(status);
        }
        if (phase == Phase::Paused) return {{Phase::Resuming, false, false}, {Command::Play}};
        return stay(status);

    case EngineEvent::PauseRequested:
        if (phase == Phase::Idle) return stay(status);
        status.pauseWished = true;
        if (phase == Phase::Playing) {
            status.phase = Phase::Pausing;
            return {status, {Command::RememberPosition, Command::Pause}};
        }
        return stay(status);

    case EngineEvent::PlayerPlaying:
        switch (phase) {
        case Phase::Opening:
            status.phase = Phase::Playing;
            return settle({status, {Command::LearnFile}});
        case Phase::Restarting:
            status.phase = Phase::Playing;
            return settle({status, {Command::LearnFile, Command::SeekToRememberedPosition}});
        case Phase::Resuming:
            status.phase = Phase::Playing;
            return settle({status, {}});
        default:
            return stay(status);
        }

    case EngineEvent::PlayerPaused:
    case EngineEvent::PauseTimedOut:  // asked to pause and not playing on: taken as paused
        if (phase != Phase::Pausing) return stay(status);
        status.phase = Phase::Paused;
        return settle({status, {}});

    case EngineEvent::PlayerEnded:
        if (phase != Phase::Playing && phase != Phase::Pausing && phase != Phase::Resuming) return stay(status);
        // A file that was replaced meanwhile has no end to report.
        if (status.openWished) return openAnew(status, {Command::RetireSession});
        return idle({Command::RetireSession}, true);

    case EngineEvent::PlayerFailed:
        if (phase == Phase::Idle) return stay(status);
        return failure(status);

    case EngineEvent::OpenTimedOut:
        if (isOpeningPhase(phase)) return failure(status);
        return stay(status);

    case EngineEvent::ResumeTimedOut:
        if (phase != Phase::Resuming) return stay(status);
        if (status.openWished) return openAnew(status, {Command::RetireSession});
        status.phase = Phase::Restarting;
        return {status, {Command::RetireSession, Command::StartSession}};

    case EngineEvent::PlayerStalled:
        if (phase == Phase::Playing) return failure(status);
        return stay(status);

    case EngineEvent::WishOverdue:
        if (status.openWished && !isSettledPhase(phase)) return openAnew(status, {Command::RetireSession});
        return stay(status);
    }
    return stay(status);
}

}  // namespace

bool isOpeningPhase(EnginePhase phase) { return phase == Phase::Opening || phase == Phase::Restarting; }

bool isSettledPhase(EnginePhase phase) {
    return phase == Phase::Idle || phase == Phase::Playing || phase == Phase::Paused;
}

int engineStateCode(const EngineStatus& status) {
    using namespace engine_state;
    const bool pause = status.pauseWished;
    if (status.phase == Phase::Idle) return kIdle;
    if (status.openWished || status.phase == Phase::Opening) return pause ? kPausing : kOpening;
    switch (status.phase) {
    case Phase::Playing:
        return pause ? kPausing : kPlaying;
    case Phase::Paused:
        return pause ? kPaused : kPlayStarting;
    case Phase::Pausing:
    case Phase::Resuming:
    case Phase::Restarting:
        return pause ? kPausing : kPlayStarting;
    default:
        return kIdle;
    }
}

EngineStep engineStep(const EngineStatus& status, EngineEvent event, const EngineFacts& facts) {
    Move next = move(status, event, facts);
    EngineStep step{next.status, std::move(next.commands), {}};
    const int before = engineStateCode(status);
    const int after = engineStateCode(next.status);
    if (next.throughEnd) {
        step.reports = {{before, engine_state::kEnded}, {engine_state::kEnded, after}};
    } else if (before != after) {
        step.reports = {{before, after}};
    }
    return step;
}
