/*
 * Checks the two decisions made after the watched program ends: whether the budget still has room
 * for another start, and what to do next. Time comes in as plain numbers and the budget's answer
 * as a bool, so the cases need no clock, no waiting and no process.
 */
#include "core/watchdog_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint64_t kMinute = 60 * 1000;

// A start counts until it is exactly ten minutes old: the one at 1000 still blocks at 600999 and
// no longer at 601000.
TEST(RestartBudget, AllowsThreeStartsInAnyTenMinutes) {
    const struct {
        std::vector<std::uint64_t> starts;  // tick counts of the starts spent, in order
        std::uint64_t now;
        bool allowed;
    } cases[] = {
        {{}, 0, true},
        {{1000}, 2000, true},
        {{1000, 5000}, 9000, true},
        {{1000, 5000, 9000}, 13000, false},                 // a fourth within a minute
        {{1000, 5000, 9000}, 1000 + 10 * kMinute - 1, false},
        {{1000, 5000, 9000}, 1000 + 10 * kMinute, true},    // the first has left the window
        {{1000, 5000, 9000}, 9000 + 10 * kMinute, true},    // all have
        {{0, 3 * kMinute, 6 * kMinute, 11 * kMinute}, 12 * kMinute, false},  // three in the last ten
        {{0, 3 * kMinute, 6 * kMinute, 11 * kMinute}, 13 * kMinute, true},
        // A start spent again and again over hours: each time the window holds one or two.
        {{0, 5 * kMinute, 10 * kMinute, 15 * kMinute, 20 * kMinute}, 25 * kMinute, true},
    };
    for (const auto& c : cases) {
        // A new budget for each row, since spent starts add up and would carry over into the next.
        RestartBudget budget;
        for (std::uint64_t start : c.starts) budget.spend(start);
        EXPECT_EQ(budget.allows(c.now), c.allowed) << c.starts.size() << " starts, now " << c.now;
    }
}

TEST(RestartBudget, OtherLimitsCountTheSameWay) {
    // One start per 100 ticks; the default budget above behaves as three per ten minutes.
    RestartBudget once(1, 100);
    EXPECT_TRUE(once.allows(0));
    once.spend(0);
    EXPECT_FALSE(once.allows(99));
    EXPECT_TRUE(once.allows(100));
    // With a limit of zero even the first start is refused.
    RestartBudget none(0, 100);
    EXPECT_FALSE(none.allows(0));
}

TEST(AfterProgramEnd, TheUsersExitIsNeverUndoneAndAnyOtherEndIsMendedWithinTheBudget) {
    const struct {
        bool exitBegun;
        bool exitCodeZero;
        bool budgetAllows;
        // False only where the exit was begun and also ended with code 0; either one alone still
        // restores.
        bool restoreWallpaper;
        NextStep next;
        const char* what;
    } cases[] = {
        {true, true, true, false, NextStep::stop, "its exit command finished: it showed the wallpaper itself"},
        {true, true, false, false, NextStep::stop, "the budget does not matter then"},
        {true, false, true, true, NextStep::stop, "its exit broke off (crash or hang in the shut-down)"},
        {false, false, true, true, NextStep::restart, "crashed, killed or ended as hung"},
        {false, true, true, true, NextStep::restart, "ended with 0 but never began its exit"},
        {false, false, false, true, NextStep::giveUp, "ended too often: the user's wallpaper stays"},
    };
    for (const auto& c : cases) {
        const AfterProgramEnd after = afterProgramEnd(ProgramEnd{c.exitBegun, c.exitCodeZero}, c.budgetAllows);
        EXPECT_EQ(after.restoreWallpaper, c.restoreWallpaper) << c.what;
        EXPECT_EQ(after.next, c.next) << c.what;
    }
}

}  // namespace
