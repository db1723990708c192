#include "core/playlist.h"

#include <gtest/gtest.h>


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
