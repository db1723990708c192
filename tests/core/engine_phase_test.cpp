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

// In a sequence: an open of the very file that went on from the end of the last one (the
// engine tells it by its path).
constexpr Event kOpenTheFollowingFile = static_cast<Event>(-1);

// Feeds events from Idle the way the engine does: it knows it has a file once one was
// opened, and whether the file asked for is the one that went on from an end.
struct EventRun {
    EngineStatus status;
    // Of the facts, feed changes hasFile alone. It stays true after an end or a failure, which is
    // why a later PlayRequested can start the file again.
    EngineFacts facts;
    Changes reports;
    std::vector<Command> commands;

    void feed(const std::vector<Event>& events) {
        for (Event event : events) {
            facts.askedFileFollows = event == kOpenTheFollowingFile;
            if (event == kOpenTheFollowingFile) event = Event::OpenRequested;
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
    static const char* const names[] = {"retire", "start", "play", "pause", "remember", "learn", "seek", "failure",
                                        "prepare-next", "retire-next", "hand-over", "idle-picture"};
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
         {Phase::Idle}, {C::RememberPosition, C::Pause, C::RetireSession, C::ShowIdlePicture},
         {{5, 2}, {2, 1}, {1, 0}}},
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

// Commands and reports of a sequence after the first file plays.
struct AfterPlaying {
    EngineStatus status;
    std::vector<Command> commands;
    Changes reports;
};

AfterPlaying runAfterPlaying(const std::vector<Event>& events) {
    EventRun run;
    run.feed(kOpenAndPlay);
    const std::size_t commandsBefore = run.commands.size();
    const std::size_t reportsBefore = run.reports.size();
    run.feed(events);
    return {run.status,
            std::vector<Command>(run.commands.begin() + static_cast<std::ptrdiff_t>(commandsBefore), run.commands.end()),
            Changes(run.reports.begin() + static_cast<std::ptrdiff_t>(reportsBefore), run.reports.end())};
}

// The next file's player opens it before the end and takes over at the end; the caller
// is told of the end as always and then finds the file it asks for already playing.
TEST(EnginePhase, TheNextFileGoesOnFromTheEndAndItsOpenFindsItPlaying) {
    using C = Command;
    struct Case {
        const char* name;
        std::vector<Event> events;  // after the first file plays
        EngineStatus final;
        std::vector<Command> commands;
        Changes reports;
    } cases[] = {
        {"ready before the end: the end as always, then its open plays at once",
         {Event::NextDue, Event::PlayerEnded, Event::PlayerPlaying, kOpenTheFollowingFile},
         {Phase::Playing}, {C::PrepareNext, C::HandOver, C::LearnFile}, {{5, 6}, {6, 0}, {0, 1}, {1, 5}}},
        {"asked for before its player confirms: opening until it does",
         {Event::NextDue, Event::PlayerEnded, kOpenTheFollowingFile, Event::PlayerPlaying},
         {Phase::Playing}, {C::PrepareNext, C::HandOver, C::LearnFile}, {{5, 6}, {6, 0}, {0, 1}, {1, 5}}},
        {"another file asked for at the end: it opens, the one that went on goes",
         {Event::NextDue, Event::PlayerEnded, Event::PlayerPlaying, Event::OpenRequested},
         {Phase::Opening}, {C::PrepareNext, C::HandOver, C::RetireSession, C::StartSession},
         {{5, 6}, {6, 0}, {0, 1}}},
        {"nobody asks for it: it goes and the idle picture shows",
         {Event::NextDue, Event::PlayerEnded, Event::PlayerPlaying, Event::ClaimOverdue},
         {Phase::Idle}, {C::PrepareNext, C::HandOver, C::RetireSession, C::ShowIdlePicture}, {{5, 6}, {6, 0}}},
        {"it ends before anyone asks for it: that end is nobody's",
         {Event::NextDue, Event::PlayerEnded, Event::PlayerPlaying, Event::PlayerEnded},
         {Phase::Idle}, {C::PrepareNext, C::HandOver, C::RetireSession}, {{5, 6}, {6, 0}}},
        {"it fails before it is asked for: its open starts it anew, as any",
         {Event::NextDue, Event::PlayerEnded, Event::PlayerFailed, Event::OpenRequested},
         {Phase::Opening}, {C::PrepareNext, C::HandOver, C::RetireSession, C::ReportFailure, C::StartSession},
         {{5, 6}, {6, 0}, {0, 1}}},
        {"a next file that cannot be opened changes nothing: the end as without one",
         {Event::NextDue, Event::NextFailed, Event::PlayerEnded},
         {Phase::Idle}, {C::PrepareNext, C::RetireNext, C::RetireSession}, {{5, 6}, {6, 0}}},
        {"another next file named: the one prepared goes, the new one is prepared when due",
         {Event::NextDue, Event::NextWithdrawn, Event::NextDue},
         {Phase::Playing, false, false, true}, {C::PrepareNext, C::RetireNext, C::PrepareNext}, {}},
        {"prepared once, and only while the file plays",
         {Event::PauseRequested, Event::PlayerPaused, Event::NextDue, Event::PlayRequested, Event::PlayerPlaying,
          Event::NextDue, Event::NextDue},
         {Phase::Playing, false, false, true}, {C::RememberPosition, C::Pause, C::Play, C::PrepareNext},
         {{5, 2}, {2, 3}, {3, 4}, {4, 5}}},
        {"a pause and a resume keep the next file ready for the end",
         {Event::NextDue, Event::PauseRequested, Event::PlayerPaused, Event::PlayRequested, Event::PlayerPlaying,
          Event::PlayerEnded},
         {Phase::Following}, {C::PrepareNext, C::RememberPosition, C::Pause, C::Play, C::HandOver},
         {{5, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 0}}},
        {"another file opened before the end: the next file goes with the one it was to follow",
         {Event::NextDue, Event::OpenRequested},
         {Phase::Opening}, {C::PrepareNext, C::RetireSession, C::RetireNext, C::StartSession}, {{5, 1}}},
        {"the current file fails: the next one goes with it",
         {Event::NextDue, Event::PlayerFailed},
         {Phase::Idle}, {C::PrepareNext, C::RetireSession, C::ReportFailure, C::RetireNext}, {{5, 0}}},
        {"close lets both go and shows the idle picture",
         {Event::NextDue, Event::CloseRequested},
         {Phase::Idle}, {C::PrepareNext, C::RetireSession, C::ShowIdlePicture, C::RetireNext}, {{5, 0}}},
        {"pause and the open timeout mean nothing while it reads idle",
         {Event::NextDue, Event::PlayerEnded, Event::PauseRequested, Event::OpenTimedOut, Event::WishOverdue},
         {Phase::Following}, {C::PrepareNext, C::HandOver}, {{5, 6}, {6, 0}}},
        {"play after the end plays the ended file again",
         {Event::NextDue, Event::PlayerEnded, Event::PlayRequested},
         {Phase::Opening}, {C::PrepareNext, C::HandOver, C::RetireSession, C::StartSession}, {{5, 6}, {6, 0}, {0, 1}}},
        {"an open wished during the last pause wins over the next file",
         {Event::NextDue, Event::PauseRequested, Event::OpenRequested, Event::PlayerEnded},
         {Phase::Opening}, {C::PrepareNext, C::RememberPosition, C::Pause, C::RetireSession, C::RetireNext,
                            C::StartSession},
         {{5, 2}, {2, 1}}},
    };
    for (const Case& c : cases) {
        const AfterPlaying after = runAfterPlaying(c.events);
        EXPECT_EQ(after.status, c.final) << c.name;
        EXPECT_EQ(after.commands, c.commands) << c.name << ": " << describe(after.commands);
        EXPECT_EQ(after.reports, c.reports) << c.name << ": " << describe(after.reports);
    }
}

// The windows keep the last frame from one file to the next, also while files that do
// not play are passed over; the idle picture shows once nothing plays at all.
TEST(EnginePhase, TheIdlePictureShowsOnlyOnceNothingPlaysAtAll) {
    const struct {
        const char* name;
        std::vector<Event> events;  // after the first file plays
        bool idlePicture;
    } cases[] = {
        {"replaced by another file", {Event::OpenRequested, Event::PlayerPlaying}, false},
        {"replaced by a file that fails, and another one", {Event::OpenRequested, Event::PlayerFailed,
                                                            Event::OpenRequested}, false},
        {"an end followed by the next file", {Event::PlayerEnded, Event::OpenRequested}, false},
        {"an end, the caller asked for nothing", {Event::PlayerEnded, Event::IdleSettled}, true},
        {"a failure, the caller asked for nothing", {Event::PlayerFailed, Event::IdleSettled}, true},
        {"the caller's turn after the next file opened", {Event::PlayerEnded, Event::OpenRequested,
                                                          Event::IdleSettled}, false},
        {"a pause", {Event::PauseRequested, Event::PlayerPaused, Event::IdleSettled}, false},
        {"closed", {Event::CloseRequested}, true},
    };
    for (const auto& c : cases) {
        const AfterPlaying after = runAfterPlaying(c.events);
        const bool shown = std::find(after.commands.begin(), after.commands.end(), Command::ShowIdlePicture) !=
                           after.commands.end();
        EXPECT_EQ(shown, c.idlePicture) << c.name << ": " << describe(after.commands);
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
        then(kOpenAndPlay, {Event::NextDue, Event::PlayerEnded, Event::ClaimOverdue}),
        then(kOpenAndPlay, {Event::NextDue, Event::PlayerEnded, kOpenTheFollowingFile, Event::PlayerPlaying,
                            Event::NextDue, Event::PlayerEnded, Event::PlayerPlaying, Event::CloseRequested}),
        then(kOpenAndPlay, {Event::NextDue, Event::OpenRequested, Event::PlayerFailed}),
        then(kOpenAndPlay, {Event::NextDue, Event::NextFailed, Event::PlayerStalled}),
    };
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        EventRun run;
        run.feed(sequences[i]);
        EXPECT_EQ(run.status, EngineStatus{}) << i;
        // A hand-over lets the current player go and keeps the next one as the current.
        EXPECT_EQ(run.count(Command::StartSession) + run.count(Command::PrepareNext),
                  run.count(Command::RetireSession) + run.count(Command::RetireNext) + run.count(Command::HandOver))
            << i;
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
