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
    EngineStatus status;
    EngineFacts facts;
    Changes reports;
    std::vector<Command> commands;

    void feed(const std::vector<Event>& events) {
        for (Event event : events) {
            if (event == Event::OpenRequested) facts.hasFile = true;
            if (event == Event::CloseRequested) facts.hasFile = false;
            EngineStep step = engineStep(status, event, facts);
            status = step.status;
            reports.insert(reports.end(), step.reports.begin(), step.reports.end());
            commands.insert(commands.end(), step.commands.begin(), step.commands.end());
        }
    }
    int count(Command command) const { return static_cast<int>(std::count(commands.begin(), commands.end(), command)); }
};

std::string describe(const Changes& changes) {
    std::string text;
    for (const EngineStateChange& change : changes) {
        text += std::to_string(change.previous) + "->" + std::to_string(change.next) + " ";
    }
    return text;
}

const std::vector<Event> kOpenAndPlay = {Event::OpenRequested, Event::PlayerPlaying};

std::vector<Event> then(std::vector<Event> first, const std::vector<Event>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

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
          Event::PauseRequested, Event::PlayRequested, Event::ResumeTimedOut, Event::OpenTimedOut,
          Event::PauseTimedOut, Event::WishOverdue},
         Phase::Idle, {}},
    };
    for (const Case& c : cases) {
        EventRun run;
        run.feed(c.events);
        EXPECT_EQ(run.status.phase, c.finalPhase) << c.name;
        EXPECT_EQ(run.reports, c.reports) << c.name << ": " << describe(run.reports);
    }
}

std::string describe(const std::vector<Command>& commands) {
    static const char* const names[] = {"retire", "start", "play", "pause", "remember", "learn", "seek", "failure"};
    std::string text;
    for (Command command : commands) text += std::string(names[static_cast<int>(command)]) + " ";
    return text;
}

// Requests that come while the player settles a change are not handed on: the last wish
// is carried out once it has settled, and the state code tells the wish at once.
TEST(EnginePhase, OneChangeAtATimeAndTheLastWishWins) {
    using C = Command;
    const std::vector<Event> kPlaying = kOpenAndPlay;
    struct Case {
        const char* name;
        std::vector<Event> events;  // after the file plays
        EngineStatus final;
        std::vector<Command> commands;  // after the file plays
        Changes reports;                // after the file plays
    } cases[] = {
        {"four toggles at once: one pause, then one resume once it is confirmed",
         {Event::PauseRequested, Event::PlayRequested, Event::PauseRequested, Event::PlayRequested,
          Event::PlayerPaused, Event::PlayerPlaying},
         {Phase::Playing}, {C::RememberPosition, C::Pause, C::Play},
         {{5, 2}, {2, 4}, {4, 2}, {2, 4}, {4, 5}}},
        {"an odd number of toggles ends paused, the player told once",
         {Event::PauseRequested, Event::PlayRequested, Event::PauseRequested, Event::PlayerPaused},
         {Phase::Paused, true}, {C::RememberPosition, C::Pause}, {{5, 2}, {2, 4}, {4, 2}, {2, 3}}},
        {"a pause during a resume waits for the resume",
         {Event::PauseRequested, Event::PlayerPaused, Event::PlayRequested, Event::PauseRequested,
          Event::PlayerPlaying, Event::PlayerPaused},
         {Phase::Paused, true}, {C::RememberPosition, C::Pause, C::Play, C::RememberPosition, C::Pause},
         {{5, 2}, {2, 3}, {3, 4}, {4, 2}, {2, 3}}},
        {"a pause that is never confirmed counts as one once its time is up",
         {Event::PauseRequested, Event::PlayRequested, Event::PauseTimedOut, Event::PlayerPlaying},
         {Phase::Playing}, {C::RememberPosition, C::Pause, C::Play}, {{5, 2}, {2, 4}, {4, 5}}},
        {"a burst of opens while one opens: the last file opens once the first plays",
         {Event::OpenRequested, Event::OpenRequested, Event::OpenRequested, Event::OpenRequested,
          Event::PlayerPlaying, Event::PlayerPlaying},
         {Phase::Playing}, {C::RetireSession, C::StartSession, C::RetireSession, C::StartSession, C::LearnFile},
         {{5, 1}, {1, 5}}},
        {"an open while pausing waits for the pause, and the old file has no end",
         {Event::PauseRequested, Event::OpenRequested, Event::PlayerEnded, Event::PlayerPlaying},
         {Phase::Playing}, {C::RememberPosition, C::Pause, C::RetireSession, C::StartSession, C::LearnFile},
         {{5, 2}, {2, 1}, {1, 5}}},
        {"open and then pause: the new file opens paused",
         {Event::OpenRequested, Event::OpenRequested, Event::PauseRequested, Event::PlayerPlaying,
          Event::PlayerPlaying, Event::PlayerPaused},
         {Phase::Paused, true},
         {C::RetireSession, C::StartSession, C::RetireSession, C::StartSession, C::LearnFile, C::RememberPosition,
          C::Pause},
         {{5, 1}, {1, 2}, {2, 3}}},
        {"pause and then open: the new file plays",
         {Event::PauseRequested, Event::OpenRequested, Event::PlayerPaused, Event::PlayerPlaying},
         {Phase::Playing}, {C::RememberPosition, C::Pause, C::RetireSession, C::StartSession, C::LearnFile},
         {{5, 2}, {2, 1}, {1, 5}}},
        {"an open that hangs keeps a wished file waiting only until the wish is overdue",
         {Event::OpenRequested, Event::OpenRequested, Event::WishOverdue, Event::WishOverdue, Event::PlayerPlaying},
         {Phase::Playing}, {C::RetireSession, C::StartSession, C::RetireSession, C::StartSession, C::LearnFile},
         {{5, 1}, {1, 5}}},
        {"an open that fails while another is wished: the failure is told and the wished file opens",
         {Event::OpenRequested, Event::OpenRequested, Event::OpenTimedOut, Event::PlayerPlaying},
         {Phase::Playing},
         {C::RetireSession, C::StartSession, C::RetireSession, C::ReportFailure, C::StartSession, C::LearnFile},
         {{5, 1}, {1, 5}}},
        {"a resume that hangs while a file is wished: the file opens",
         {Event::PauseRequested, Event::PlayerPaused, Event::PlayRequested, Event::OpenRequested,
          Event::ResumeTimedOut, Event::PlayerPlaying},
         {Phase::Playing}, {C::RememberPosition, C::Pause, C::Play, C::RetireSession, C::StartSession, C::LearnFile},
         {{5, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}}},
        {"close is carried out at once and drops every wish",
         {Event::PauseRequested, Event::OpenRequested, Event::PlayRequested, Event::CloseRequested,
          Event::PlayerPaused, Event::WishOverdue, Event::PauseTimedOut},
         {Phase::Idle}, {C::RememberPosition, C::Pause, C::RetireSession}, {{5, 2}, {2, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        EventRun run;
        run.feed(kPlaying);
        const std::size_t commandsBefore = run.commands.size();
        const std::size_t reportsBefore = run.reports.size();
        run.feed(c.events);
        const std::vector<Command> commands(run.commands.begin() + static_cast<std::ptrdiff_t>(commandsBefore),
                                            run.commands.end());
        const Changes reports(run.reports.begin() + static_cast<std::ptrdiff_t>(reportsBefore), run.reports.end());
        EXPECT_EQ(run.status, c.final) << c.name;
        EXPECT_EQ(commands, c.commands) << c.name << ": " << describe(commands);
        EXPECT_EQ(reports, c.reports) << c.name << ": " << describe(reports);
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
        EXPECT_EQ(run.status, EngineStatus{}) << i;
        EXPECT_EQ(run.count(Command::StartSession), run.count(Command::RetireSession)) << i;
    }
    EventRun failed;
    failed.feed({Event::OpenRequested, Event::PlayerFailed, Event::OpenRequested, Event::OpenTimedOut});
    EXPECT_EQ(failed.count(Command::ReportFailure), 2);
}

TEST(EnginePhase, AResumeThatIsNotConfirmedGoesOnWhereTheFileWasInANewPlayer) {
    EventRun run;
    run.feed(then(kOpenAndPlay, {Event::PauseRequested, Event::PlayerPaused, Event::PlayRequested}));
    EXPECT_EQ(run.count(Command::Play), 1);  // the resume: a new player plays by itself
    EXPECT_EQ(run.count(Command::RememberPosition), 1);
    run.feed({Event::ResumeTimedOut});
    EXPECT_EQ(run.status.phase, Phase::Restarting);
    EXPECT_EQ(run.count(Command::StartSession), 2);
    EXPECT_EQ(run.count(Command::RetireSession), 1);
    run.feed({Event::PlayerPlaying});
    EXPECT_EQ(run.count(Command::SeekToRememberedPosition), 1);

    // The next pause and resume go to the new player as usual.
    run.feed({Event::PauseRequested, Event::PlayerPaused, Event::PlayRequested});
    EXPECT_EQ(run.status.phase, Phase::Resuming);
    EXPECT_EQ(run.count(Command::StartSession), 2);
}

}  // namespace
