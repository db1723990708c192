#include "core/playlist.h"

#include <gtest/gtest.h>

#include <set>

TEST(Playlist, StepsWrapAroundAtBothEnds) {
    struct Case {
        int current, count, next, previous;
    } cases[] = {
        {1, 3, 2, 3},  // previous from the first is the last
        {2, 3, 3, 1},
        {3, 3, 1, 2},  // next from the last is the first
        {1, 1, 1, 1},  // one video: both reopen it
        {0, 3, 1, 0},  // nothing played yet: next starts at 1, previous does nothing
        {0, 0, 0, 0},  // empty library: nothing to open
        {2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextIndex(c.current, c.count), c.next) << c.current << " of " << c.count;
        EXPECT_EQ(previousIndex(c.current, c.count), c.previous) << c.current << " of " << c.count;
    }
}

TEST(Playlist, AdvanceAfterEndSkipsAtMostOneMissingFile) {
    struct Case {
        int current, count;
        std::set<int> missing;
        int expected;
    } cases[] = {
        {1, 3, {}, 2},
        {3, 3, {}, 1},          // wraps to the first
        {3, 3, {1}, 2},         // video 1 missing: 2 opens
        {3, 3, {1, 2}, 2},      // both missing: 2 is opened anyway
        {1, 1, {1}, 1},         // one missing video: wraps twice back to itself
        {2, 3, {3}, 1},
        {0, 0, {}, 0},          // empty library
    };
    for (const Case& c : cases) {
        int asked = 0;
        const int index = advanceAfterEnd(c.current, c.count, [&](int i) {
            ++asked;
            return c.missing.count(i) == 0;
        });
        EXPECT_EQ(index, c.expected) << c.current << " of " << c.count;
        EXPECT_LE(asked, 1) << "the existence of the second candidate is never asked";
    }
}
