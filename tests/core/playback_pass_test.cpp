#include "core/playback_pass.h"
#include "core/playlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A script of what happens to the videos tried in one pass: 'a' a video is tried, 'p' it
// plays, 'f' it fails (the expected answer follows: '+' try the next, '-' stop).
void expectScript(int libraryCount, const std::string& script, bool givenUpAtTheEnd) {
    PlaybackPass pass;
    pass.begin(StepDirection::Forward);
    for (std::size_t i = 0; i < script.size(); ++i) {
        switch (script[i]) {
        case 'a':
            pass.attempt();
            break;
        case 'p':
            pass.playing();
            break;
        case 'f':
            ASSERT_LT(i + 1, script.size());
            EXPECT_EQ(pass.failed(libraryCount), script[++i] == '+') << script << " at " << i;
            break;
        default:
            FAIL() << "bad script " << script;
        }
    }
    EXPECT_EQ(pass.givenUp(), givenUpAtTheEnd) << script;
}

TEST(PlaybackPass, StopsAfterOneFullPassWithoutAVideoThatPlayed) {
    const struct {
        int count;
        const char* script;
        bool givenUp;
    } cases[] = {
        {3, "af+af+af-", true},           // three videos, none plays
        {1, "af-", true},                 // the only video does not play
        {3, "af+apaf+af+", false},        // one played in between: the count starts over
        {3, "af+apaf+af+af-", true},      // ... and three more failures end it
        {2, "apf+apf+apf+", false},       // videos that play and then fail: never given up
        {2, "af+af-af-", true},           // once given up, further failures stop too
        {3, "apaf+af+af-", true},
    };
    for (const auto& c : cases) expectScript(c.count, c.script, c.givenUp);
}

TEST(PlaybackPass, ANewPassStartsOverInItsDirection) {
    PlaybackPass pass;
    pass.begin(StepDirection::Backward);
    pass.attempt();
    EXPECT_FALSE(pass.failed(1));
    EXPECT_TRUE(pass.givenUp());
    EXPECT_EQ(pass.direction(), StepDirection::Backward);

    pass.begin(StepDirection::Forward);
    EXPECT_FALSE(pass.givenUp());
    EXPECT_EQ(pass.direction(), StepDirection::Forward);
    pass.attempt();
    EXPECT_TRUE(pass.failed(2));
}

TEST(PlaybackPass, StepsFollowTheDirection) {
    EXPECT_EQ(stepIndex(1, 3, StepDirection::Forward), 2);
    EXPECT_EQ(stepIndex(3, 3, StepDirection::Forward), 1);
    EXPECT_EQ(stepIndex(1, 3, StepDirection::Backward), 3);
    EXPECT_EQ(stepIndex(2, 3, StepDirection::Backward), 1);
}

}  // namespace
