#include "core/pause_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The policy beside an engine that does at once what it is told and reports it back, as
// the real one does through its notifications.
struct Desk {
    PausePolicy policy;
    bool enginePlays = true;
    bool canBeSeen = true;

    void apply(EngineAction action) {
        if (action == EngineAction::play) {
            enginePlays = true;
            apply(policy.enginePlaying());
        } else if (action == EngineAction::pause) {
            enginePlays = false;
            policy.enginePaused();
        }
    }
    void hold(HoldReason reason, bool holds) { apply(policy.holdChanged(reason, holds, enginePlays)); }

    // 'u' the user presses play/pause, 'h' the desktop is hidden, 's' it shows again,
    // 'r' the session goes remote, 'c' it is back on the console, 'b' battery saver
    // comes on, 'B' it goes off, 'n' a new video starts playing (next, a tile, the end
    // of one).
    void run(const std::string& script) {
        for (char step : script) {
            switch (step) {
            case 'u': apply(policy.userToggled(!enginePlays)); break;
            case 'h': apply(policy.visibilityChanged(canBeSeen = false, enginePlays)); break;
            case 's': apply(policy.visibilityChanged(canBeSeen = true, enginePlays)); break;
            case 'r': hold(HoldReason::remoteSession, true); break;
            case 'c': hold(HoldReason::remoteSession, false); break;
            case 'b': hold(HoldReason::batterySaver, true); break;
            case 'B': hold(HoldReason::batterySaver, false); break;
            case 'n': enginePlays = true; apply(policy.enginePlaying()); break;
            default: FAIL() << "bad script " << script;
            }
        }
    }
};

TEST(PausePolicy, EnginePlaysOnlyWhileSeenAndNotPausedByTheUser) {
    const struct {
        const char* script;
        bool enginePlays;
        bool buttonShowsPlaying;  // "暂停" on the play button
    } cases[] = {
        {"", true, true},
        {"h", false, true},            // hidden: paused, and the button does not say so
        {"hs", true, true},            // shown again: plays on
        {"hshshs", true, true},
        {"hh", false, true},
        {"hss", true, true},
        {"u", false, false},           // the user's pause
        {"uu", true, true},
        {"uhs", false, false},         // a user pause before covering is kept after it
        {"hus", false, false},         // ... and one made while covered
        {"huus", true, true},          // paused and resumed while covered: plays once shown
        {"huu", false, true},          // ... but not while still covered
        {"uhus", true, true},          // resumed by the user while covered
        {"uhu", false, true},
        {"hn", false, true},           // a new video while covered is held too
        {"hns", true, true},
        {"un", true, true},            // a video chosen ends the user's pause
        {"uhn", false, true},
        {"uhns", true, true},
        // The other reasons hold it as being hidden does, alone and together.
        {"r", false, true},
        {"rc", true, true},
        {"b", false, true},
        {"bB", true, true},
        {"rb", false, true},
        {"rbc", false, true},          // battery saver still on
        {"rbcB", true, true},
        {"hrs", false, true},          // shown again, but still remote
        {"hrsc", true, true},
        {"bhBs", true, true},
        {"hbsB", true, true},
        {"urc", false, false},         // the user's pause outlasts every reason
        {"ruc", false, false},         // ... also one made while held
        {"ruuc", true, true},
        {"buB", false, false},
        {"bn", false, true},           // a new video under battery saver is held too
        {"rnc", true, true},
        {"ubnB", true, true},          // a video chosen ends the user's pause
    };
    for (const auto& c : cases) {
        Desk desk;
        desk.run(c.script);
        EXPECT_EQ(desk.enginePlays, c.enginePlays) << c.script;
        EXPECT_EQ(!desk.policy.userPaused(), c.buttonShowsPlaying) << c.script;
    }
}

TEST(PausePolicy, AnEngineThatIsNotPlayingIsNotPausedForBeingHidden) {
    PausePolicy policy;
    // Opening a video, or idle after a library that does not play.
    EXPECT_EQ(policy.visibilityChanged(false, false), EngineAction::none);
    EXPECT_FALSE(policy.autoPaused());
    // When it starts playing while hidden, it is held at once.
    EXPECT_EQ(policy.enginePlaying(), EngineAction::pause);
    EXPECT_EQ(policy.visibilityChanged(true, false), EngineAction::play);
}

TEST(PausePolicy, AVideoOpenedAgainKeepsTheUsersPauseAndOneChosenEndsIt) {
    const struct {
        bool userPaused, hidden, resumed;
        EngineAction expected;
        bool userPausedAfter;
    } cases[] = {
        {true, false, true, EngineAction::pause, true},    // a new shell: paused as before
        {true, false, false, EngineAction::none, false},   // a video chosen plays
        {false, false, true, EngineAction::none, false},
        {false, true, true, EngineAction::pause, false},   // opened again while still hidden
        {true, true, true, EngineAction::pause, true},
    };
    for (const auto& c : cases) {
        PausePolicy policy;
        if (c.userPaused) policy.enginePaused();
        policy.visibilityChanged(!c.hidden, false);
        EXPECT_EQ(policy.enginePlaying(c.resumed), c.expected) << c.userPaused << c.hidden << c.resumed;
        EXPECT_EQ(policy.userPaused(), c.userPausedAfter) << c.userPaused << c.hidden << c.resumed;
    }
}

TEST(PausePolicy, OnlyBeingHiddenCountsAsHiddenAndAnyReasonAsHeld) {
    const struct {
        const char* script;
        bool hidden, held;
    } cases[] = {
        {"", false, false}, {"h", true, true},  {"r", false, true},  {"b", false, true},
        {"hr", true, true}, {"hrs", false, true}, {"rbcB", false, false}, {"hbB", true, true},
    };
    for (const auto& c : cases) {
        Desk desk;
        desk.run(c.script);
        EXPECT_EQ(desk.policy.hidden(), c.hidden) << c.script;
        EXPECT_EQ(desk.policy.held(), c.held) << c.script;
    }
}

TEST(PausePolicy, AReasonSaidTwiceCountsOnce) {
    PausePolicy policy;
    EXPECT_EQ(policy.holdChanged(HoldReason::batterySaver, true, true), EngineAction::pause);
    EXPECT_EQ(policy.holdChanged(HoldReason::batterySaver, true, false), EngineAction::none);
    EXPECT_EQ(policy.holdChanged(HoldReason::remoteSession, false, false), EngineAction::none);
    EXPECT_EQ(policy.holdChanged(HoldReason::batterySaver, false, false), EngineAction::play);
    EXPECT_EQ(policy.holdChanged(HoldReason::batterySaver, false, true), EngineAction::none);
}

TEST(PausePolicy, WhileTheVideoIsLetGoTheUsersPressOnlyChangesTheWish) {
    PausePolicy policy;
    policy.visibilityChanged(false, true);
    policy.enginePaused();
    policy.engineReleased();
    EXPECT_EQ(policy.userToggled(false), EngineAction::none);
    EXPECT_TRUE(policy.userPaused());
    EXPECT_EQ(policy.userToggled(false), EngineAction::none);
    EXPECT_FALSE(policy.userPaused());
}

TEST(PausePolicy, APauseOfAnotherOriginCountsAsTheUsers) {
    PausePolicy policy;
    policy.enginePaused();  // e.g. restored after the shell restarted
    EXPECT_TRUE(policy.userPaused());
    EXPECT_EQ(policy.visibilityChanged(false, false), EngineAction::none);
    EXPECT_EQ(policy.visibilityChanged(true, false), EngineAction::none);
    EXPECT_EQ(policy.userToggled(true), EngineAction::play);
}

}  // namespace
