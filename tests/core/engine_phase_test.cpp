/*
 * Drives the engine's state machine with sequences of events and checks what comes out, without a
 * real player. EventRun passes each event to engineStep, carries the returned phase into the next
 * call and collects the reported state changes and the commands. The first test compares the
 * visible changes, the others count commands to see that sessions are started, retired and resumed
 * as they should be. As reports and commands pile up over the whole run, each count is a total
 * since the start, even after several calls of feed.
 */
#include "core/engine_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Event = EngineEvent;
using Command = EngineCommand;
using Phase = EnginePhase;
using Changes = std::vector<EngineStateChange>;

// Feeds events from Idle the way the engine does: it knows it has a file once one was
// opened.
struct EventRun {
    Phase phase = Phase::Idle;
    // Of the facts, feed changes hasFile alone. It stays true after an end or a failure, which is
    // why a later PlayRequested can start the file again.
    EngineFacts facts;
    Changes reports;
    std::vector<Command> commands;

    void feed(const std::vector<Event>& events) {
        for (Event event : events) {
            // The facts change before the step, so engineStep already sees the file on the very
            // event that opens it, and no file on the one that closes it.
            if (event == Event::OpenRequested) facts.hasFile = true;
            if (event == Event::CloseRequested) facts.hasFile = false;
            EngineStep step = engineStep(phase, event, facts);
            phase = step.phase;
            reports.insert(reports.end(), step.reports.begin(), step.reports.end());
            commands.insert(commands.end(), step.commands.begin(), step.commands.end());
        }
    }
    int count(Command command) const { return static_cast<int>(std::count(commands.begin(), commands.end(), command)); }
};

// Makes a failed comparison readable: opening and playing gives "0->1 1->5 ".
std::string describe(const Changes& changes) {
    std::string text;
    for (const EngineStateChange& change : changes) {
        text += std::to_string(change.previous) + "->" + std::to_string(change.next) + " ";
    }
    return text;
}

const std::vector<Event> kOpenAndPlay = {Event::OpenRequested, Event::PlayerPlaying};

// Takes the first list by value, so the shared kOpenAndPlay stays as it is.
std::vector<Event> then(std::vector<Event> first, const std::vector<Event>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The reports are plain numbers: the cases show 0 when idle, 1 opening, 2 pausing, 3 paused, 4
// resuming, 5 playing and 6 at the end. Only PlayerEnded passes through 6, and it makes two
// changes in one step, such as 5->6 and 6->0. A failure, stall, timeout or close goes straight to
// 0, so a caller can tell a finished file from a stopped one.
TEST(EnginePhase, SequencesReportTheStatesCallersSee) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        Phase finalPhase;
        Changes reports;
    } cases[] = {
        {"open plays", kOpenAndPlay, Phase::Playing, {{0, 1}, {1, 5}}},
        {"the end, then a late second end and a stall: one end",
         then(kOpenAndPlay, {Event::PlayerEnded, Event::PlayerEnded, Event::PlayerStalled}), Phase::Idle,
         {{0, 1}, {1, 5}, {5, 6}, {6, 0}}},
        {"the end while a pause is under way is still the end",
         then(kOpenAndPlay, {Event::PauseRequested, Event::PlayerEnded}), Phase::Idle,
         {{0, 1}, {1, 5}, {5, 2}, {2, 6}, {6, 0}}},
        {"opening over a playing file is no end", then(kOpenAndPlay, {Event::OpenRequested}), Phase::Opening,
         {{0, 1}, {1, 5}, {5, 1}}},
        {"opening over a file being opened changes nothing visible",
         {Event::OpenRequested, Event::OpenRequested}, Phase::Opening, {{0, 1}}},
        {"a file that cannot be opened goes back to idle, no end",
         {Event::OpenRequested, Event::PlayerFailed, Event::PlayerEnded}, Phase::Idle, {{0, 1}, {1, 0}}},
        {"an open that never finishes", {Event::OpenRequested, Event::OpenTimedOut, Event::PlayerPlaying}, Phase::Idle,
         {{0, 1}, {1, 0}}},
        {"a player whose clock stands still is given up, no end",
         then(kOpenAndPlay, {Event::PlayerStalled, Event::PlayerEnded}), Phase::Idle, {{0, 1}, {1, 5}, {5, 0}}},
        {"a stall is no matter while paused", then(kOpenAndPlay, {Event::PauseRequested, Event::PlayerPaused,
                                                                  Event::PlayerStalled}),
         Phase::Paused, {{0, 1}, {1, 5}, {5, 2}, {2, 3}}},
        {"a decoder error while playing is no end", then(kOpenAndPlay, {Event::PlayerFailed, Event::PlayerEnded}),
         Phase::Idle, {{0, 1}, {1, 5}, {5, 0}}},
        {"pause and resume",
         then(kOpenAndPlay, {Event::PauseRequested, Event::PlayerPaused, Event::PlayRequested, Event::PlayerPlaying}),
         Phase::Playing, {{0, 1}, {1, 5}, {5, 2}, {2, 3}, {3, 4}, {4, 5}}},
        {"a pause while opening takes effect once it plays, never showing playing",
         {Event::OpenRequested, Event::PauseRequested, Event::PlayerPlaying, Event::PlayerPaused},
         Phase::Paused, {{0, 1}, {1, 2}, {2, 3}}},
        {"play takes back a pause wished while opening",
         {Event::OpenRequested, Event::PauseRequested, Event::PlayRequested, Event::PlayerPlaying},
         Phase::Playing, {{0, 1}, {1, 2}, {2, 1}, {1, 5}}},
        {"play during a pause under way resumes after it",
         then(kOpenAndPlay, {Event::PauseRequested, Event::PlayRequested, Event::PlayerPaused, Event::PlayerPlaying}),
         Phase::Playing, {{0, 1}, {1, 5}, {5, 2}, {2, 4}, {4, 5}}},
        {"a resume that is not confirmed restarts the file, still starting",
         then(kOpenAndPlay, {Event::PauseRequested, Event::PlayerPaused, Event::PlayRequested, Event::ResumeTimedOut,
                             Event::PlayerPlaying}),
         Phase::Playing, {{0, 1}, {1, 5}, {5, 2}, {2, 3}, {3, 4}, {4, 5}}},
        {"close stops without an end", then(kOpenAndPlay, {Event::CloseRequested, Event::PlayerEnded}), Phase::Idle,
         {{0, 1}, {1, 5}, {5, 0}}},
        {"play after the end plays the file again",
         then(kOpenAndPlay, {Event::PlayerEnded, Event::PlayRequested, Event::PlayerPlaying}),
         Phase::Playing, {{0, 1}, {1, 5}, {5, 6}, {6, 0}, {0, 1}, {1, 5}}},
        {"play after a close has nothing to play", then(kOpenAndPlay, {Event::CloseRequested, Event::PlayRequested}),
         Phase::Idle, {{0, 1}, {1, 5}, {5, 0}}},
        {"events of no player are ignored while idle",
         {Event::PlayerPlaying, Event::PlayerPaused, Event::PlayerEnded, Event::PlayerStalled, Event::PlayerFailed,
          Event::PauseRequested, Event::PlayRequested, Event::ResumeTimedOut, Event::OpenTimedOut},
         Phase::Idle, {}},
    };
    // Every case starts from a fresh run, so no phase or fact leaks from one into the next.
    for (const Case& c : cases) {
        EventRun run;
        run.feed(c.events);
        EXPECT_EQ(run.phase, c.finalPhase) << c.name;
        EXPECT_EQ(run.reports, c.reports) << c.name << ": " << describe(run.reports);
    }
}

TEST(EnginePhase, EveryPlayerGoneIsRetiredAndEveryFailureReported) {
    // Each session that a sequence starts is retired by the time the engine is idle.
    const std::vector<std::vector<Event>> sequences = {
        then(kOpenAndPlay, {Event::PlayerEnded}),
        then(kOpenAndPlay, {Event::PlayerStalled}),
        then(kOpenAndPlay, {Event::OpenRequested, Event::PlayerFailed}),
        {Event::OpenRequested, Event::OpenTimedOut},
        then(kOpenAndPlay, {Event::PauseRequested, Event::PlayerPaused, Event::PlayRequested, Event::ResumeTimedOut,
                            Event::CloseRequested}),
        then(kOpenAndPlay, {Event::PlayerFailed, Event::PlayRequested, Event::PlayerFailed}),
    };
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        EventRun run;
        run.feed(sequences[i]);
        // Checked along with the counts because they can only be equal once idle: while a player
        // is alive, one session is started and not yet retired.
        EXPECT_EQ(run.phase, Phase::Idle) << i;
        EXPECT_EQ(run.count(Command::StartSession), run.count(Command::RetireSession)) << i;
    }
    // One report for the open that the player refused and one for the open that timed out. The
    // second open must work normally after the first failure.
    EventRun failed;
    failed.feed({Event::OpenRequested, Event::PlayerFailed, Event::OpenRequested, Event::OpenTimedOut});
    EXPECT_EQ(failed.count(Command::ReportFailure), 2);
}

TEST(EnginePhase, AResumeThatIsNotConfirmedGoesOnWhereTheFileWasInANewPlayer) {
    EventRun run;
    run.feed(then(kOpenAndPlay, {Event::PauseRequested, Event::PlayerPaused, Event::PlayRequested}));
    // The total also covers the first opening, so this proves that no Play command was given
    // there.
    EXPECT_EQ(run.count(Command::Play), 1);  // the resume: a new player plays by itself
    EXPECT_EQ(run.count(Command::RememberPosition), 1);
    run.feed({Event::ResumeTimedOut});
    // Callers cannot see this phase: in the sequence table above, ResumeTimedOut adds no report,
    // and the state stays 4 from the resume until the new player plays.
    EXPECT_EQ(run.phase, Phase::Restarting);
    // One session from the opening and one from the restart. With one retired, exactly the new one
    // is left alive.
    EXPECT_EQ(run.count(Command::StartSession), 2);
    EXPECT_EQ(run.count(Command::RetireSession), 1);
    run.feed({Event::PlayerPlaying});
    // The seek is counted after the new player reports that it plays. The total of 1 also shows
    // that the first player, which started at the beginning, got no seek.
    EXPECT_EQ(run.count(Command::SeekToRememberedPosition), 1);

    // The next pause and resume go to the new player as usual.
    run.feed({Event::PauseRequested, Event::PlayerPaused, Event::PlayRequested});
    // Back to an ordinary resume: the phase is Resuming, not Restarting, and the session count
    // stays at 2 because the new player is kept.
    EXPECT_EQ(run.phase, Phase::Resuming);
    EXPECT_EQ(run.count(Command::StartSession), 2);
}

}  // namespace
