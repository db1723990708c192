/*
 * Decides how the playback engine reacts to an event, as a function of phase, event and facts that
 * keeps no state itself. engineStep asks move for the next phase and its commands, then derives
 * the state reports by comparing the public codes before and after. The caller has to store the
 * returned phase and pass it in with the next event. An event that does not fit the phase changes
 * nothing and yields neither commands nor reports.
 */
#include "core/engine_phase.h"

namespace {

using Phase = EnginePhase;
using Command = EngineCommand;

// What a transition does besides its next phase.
struct Move {
    Phase phase;
    std::vector<Command> commands;
    // Makes engineStep report the ended state on the way to Idle.
    bool throughEnd = false;
};

Move stay(Phase phase) { return {phase, {}}; }

Move endOfFile() { return {Phase::Idle, {Command::RetireSession}, true}; }

Move failure() { return {Phase::Idle, {Command::RetireSession, Command::ReportFailure}}; }

Move move(Phase phase, EngineEvent event, const EngineFacts& facts) {
    switch (event) {
    case EngineEvent::OpenRequested:
        if (phase == Phase::Idle) return {Phase::Opening, {Command::StartSession}};
        // The old session is retired before the new one starts.
        return {Phase::Opening, {Command::RetireSession, Command::StartSession}};

    case EngineEvent::CloseRequested:
        if (phase == Phase::Idle) return stay(phase);
        return {Phase::Idle, {Command::RetireSession}};

    case EngineEvent::PlayRequested:
        switch (phase) {
        case Phase::Idle:  // after an end or a failure: the file again, from its start
            if (facts.hasFile) return {Phase::Opening, {Command::StartSession}};
            return stay(phase);
        case Phase::OpeningPaused:  // the player plays as soon as it can anyway
            return {Phase::Opening, {}};
        case Phase::Pausing:  // the player takes the resume after the pause under way
        case Phase::Paused:
            return {Phase::Resuming, {Command::Play}};
        default:
            return stay(phase);
        }

    case EngineEvent::PauseRequested:
        switch (phase) {
        case Phase::Playing:
            return {Phase::Pausing, {Command::RememberPosition, Command::Pause}};
        case Phase::Opening:
        case Phase::Restarting:
            // No Pause command goes out yet; the phase holds the wish until PlayerPlaying arrives.
            return {Phase::OpeningPaused, {}};
        case Phase::Resuming:
            // The position is not remembered again: each way into Resuming follows a pause that
            // already stored it, and a restart needs that one.
            return {Phase::Pausing, {Command::Pause}};
        default:
            return stay(phase);
        }

    case EngineEvent::PlayerPlaying:
        switch (phase) {
        case Phase::Opening:
            return {Phase::Playing, {Command::LearnFile}};
        case Phase::OpeningPaused:
            return {Phase::Pausing, {Command::LearnFile, Command::RememberPosition, Command::Pause}};
        case Phase::Restarting:
            return {Phase::Playing, {Command::LearnFile, Command::SeekToRememberedPosition}};
        case Phase::Resuming:
            return {Phase::Playing, {}};
        default:
            return stay(phase);
        }

    case EngineEvent::PlayerPaused:
        // In Resuming this event is the earlier pause completing late; ignoring it keeps the
        // resume waiting for PlayerPlaying.
        if (phase == Phase::Pausing) return {Phase::Paused, {}};
        return stay(phase);

    case EngineEvent::PlayerEnded:
        // An end reported while opening, paused or idle is ignored.
        if (phase == Phase::Playing || phase == Phase::Pausing || phase == Phase::Resuming) return endOfFile();
        return stay(phase);

    case EngineEvent::PlayerFailed:
        if (phase == Phase::Idle) return stay(phase);
        return failure();

    case EngineEvent::OpenTimedOut:
        if (isOpeningPhase(phase)) return failure();
        return stay(phase);

    case EngineEvent::ResumeTimedOut:
        // A resume that gets no answer is replaced by a new session, which seeks to the remembered
        // position once it plays.
        if (phase == Phase::Resuming) return {Phase::Restarting, {Command::RetireSession, Command::StartSession}};
        return stay(phase);

    case EngineEvent::PlayerStalled:
        if (phase == Phase::Playing) return failure();
        return stay(phase);
    }
    return stay(phase);
}

}  // namespace

bool isOpeningPhase(EnginePhase phase) {
    return phase == Phase::Opening || phase == Phase::OpeningPaused || phase == Phase::Restarting;
}

int engineStateCode(EnginePhase phase) {
    switch (phase) {
    case Phase::Idle:
        return engine_state::kIdle;
    case Phase::Opening:
        return engine_state::kOpening;
    case Phase::OpeningPaused:
    case Phase::Pausing:
        return engine_state::kPausing;
    case Phase::Playing:
        return engine_state::kPlaying;
    case Phase::Paused:
        return engine_state::kPaused;
    case Phase::Resuming:
    case Phase::Restarting:
        return engine_state::kPlayStarting;
    }
    return engine_state::kIdle;
}

EngineStep engineStep(EnginePhase phase, EngineEvent event, const EngineFacts& facts) {
    Move next = move(phase, event, facts);
    EngineStep step{next.phase, std::move(next.commands), {}};
    // Several phases share one code, so a step such as Resuming to Restarting runs its commands
    // without a report.
    const int before = engineStateCode(phase);
    const int after = engineStateCode(next.phase);
    if (next.throughEnd) {
        // From Playing this gives playing to ended, then ended to idle, so listeners can tell an
        // end from a close, which reports playing to idle directly.
        step.reports = {{before, engine_state::kEnded}, {engine_state::kEnded, after}};
    } else if (before != after) {
        step.reports = {{before, after}};
    }
    return step;
}
