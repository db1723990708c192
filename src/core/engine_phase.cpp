#include "core/engine_phase.h"

namespace {

using Phase = EnginePhase;
using Command = EngineCommand;
using Commands = std::vector<Command>;

// What a transition does besides its next status.
struct Move {
    EngineStatus status;
    Commands commands;
    // A state the callers are told of on the way (the end, 6; an open that played at
    // once, 1), or none.
    int through = -1;
};

Move stay(const EngineStatus& status) { return {status, {}}; }

// The next file's player goes with the file it was to follow.
Commands withoutNext(const EngineStatus& status, Commands commands) {
    if (status.nextPrepared) commands.push_back(Command::RetireNext);
    return commands;
}

Move idle(const EngineStatus& status, Commands commands, int through = -1) {
    return {EngineStatus{}, withoutNext(status, std::move(commands)), through};
}

// A new player for the current file, in place of the one there is (if any).
Move openAnew(EngineStatus status, Commands commands) {
    commands = withoutNext(status, std::move(commands));
    commands.push_back(Command::StartSession);
    status.phase = Phase::Opening;
    status.openWished = false;
    status.nextPrepared = false;
    return {status, std::move(commands)};
}

// The player of a file that does not play is let go; a file wished for meanwhile is
// opened in its place.
Move failure(const EngineStatus& status) {
    if (status.openWished) return openAnew(status, {Command::RetireSession, Command::ReportFailure});
    return idle(status, {Command::RetireSession, Command::ReportFailure});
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

// The file that went on from the end is asked for: it is the current file now, as if it
// had just been opened.
Move claim(const EngineStatus& status) {
    if (status.phase == Phase::FollowingPlays) return {{Phase::Playing}, {Command::LearnFile}, engine_state::kOpening};
    return {{Phase::Opening}, {}};
}

Move move(EngineStatus status, EngineEvent event, const EngineFacts& facts) {
    const Phase phase = status.phase;
    const bool following = isFollowingPhase(phase);
    switch (event) {
    case EngineEvent::OpenRequested:
        status.pauseWished = false;  // a new file plays at once
        if (following) return facts.askedFileFollows ? claim(status) : openAnew(status, {Command::RetireSession});
        if (phase == Phase::Idle) return openAnew(status, {});
        if (isSettledPhase(phase)) return openAnew(status, {Command::RetireSession});
        status.openWished = true;
        return stay(status);

    case EngineEvent::CloseRequested:
        return idle(status, phase == Phase::Idle ? Commands{Command::ShowIdlePicture}
                                                 : Commands{Command::RetireSession, Command::ShowIdlePicture});

    case EngineEvent::PlayRequested:
        status.pauseWished = false;
        if (phase == Phase::Idle || following) {  // after an end or a failure: the file again, from its start
            if (!facts.hasFile) return stay(status);
            return openAnew(status, following ? Commands{Command::RetireSession} : Commands{});
        }
        if (phase == Phase::Paused) return {{Phase::Resuming, false, false, status.nextPrepared}, {Command::Play}};
        return stay(status);

    case EngineEvent::PauseRequested:
        if (phase == Phase::Idle || following) return stay(status);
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
        case Phase::Following:
            status.phase = Phase::FollowingPlays;
            return stay(status);
        default:
            return stay(status);
        }

    case EngineEvent::PlayerPaused:
    case EngineEvent::PauseTimedOut:  // asked to pause and not playing on: taken as paused
        if (phase != Phase::Pausing) return stay(status);
        status.phase = Phase::Paused;
        return settle({status, {}});

    case EngineEvent::PlayerEnded:
        // A file that went on from an end and was asked for by nobody has no end to report.
        if (following) return idle(status, {Command::RetireSession});
        if (phase != Phase::Playing && phase != Phase::Pausing && phase != Phase::Resuming) return stay(status);
        // A file that was replaced meanwhile has no end to report.
        if (status.openWished) return openAnew(status, {Command::RetireSession});
        if (status.nextPrepared) return {{Phase::Following}, {Command::HandOver}, engine_state::kEnded};
        return idle(status, {Command::RetireSession}, engine_state::kEnded);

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

    case EngineEvent::NextDue:
        if (phase != Phase::Playing || status.nextPrepared || status.openWished) return stay(status);
        status.nextPrepared = true;
        return {status, {Command::PrepareNext}};

    case EngineEvent::NextFailed:
    case EngineEvent::NextWithdrawn:
        if (!status.nextPrepared) return stay(status);
        status.nextPrepared = false;
        return {status, {Command::RetireNext}};

    case EngineEvent::ClaimOverdue:
        if (following) return idle(status, {Command::RetireSession, Command::ShowIdlePicture});
        return stay(status);

    case EngineEvent::IdleSettled:
        if (phase == Phase::Idle) return {status, {Command::ShowIdlePicture}};
        return stay(status);
    }
    return stay(status);
}

}  // namespace

bool isOpeningPhase(EnginePhase phase) { return phase == Phase::Opening || phase == Phase::Restarting; }

bool isSettledPhase(EnginePhase phase) {
    return phase == Phase::Idle || phase == Phase::Playing || phase == Phase::Paused ||
           phase == Phase::FollowingPlays;
}

bool isFollowingPhase(EnginePhase phase) { return phase == Phase::Following || phase == Phase::FollowingPlays; }

int engineStateCode(const EngineStatus& status) {
    using namespace engine_state;
    const bool pause = status.pauseWished;
    if (status.phase == Phase::Idle || isFollowingPhase(status.phase)) return kIdle;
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
    if (next.through >= 0) {
        step.reports = {{before, next.through}, {next.through, after}};
    } else if (before != after) {
        step.reports = {{before, after}};
    }
    return step;
}
