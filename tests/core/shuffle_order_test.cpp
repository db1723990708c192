#include "core/shuffle_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Always the first video not yet played: the order is that of the library.
int first(int) { return 0; }

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<int> oneToN(int n) {
    std::vector<int> all;
    for (int i = 1; i <= n; ++i) all.push_back(i);
    return all;
}

}  // namespace

TEST(ShuffleOrder, EveryVideoPlaysOncePerRound) {
    for (const int count : {1, 2, 3, 7}) {
        std::mt19937 random(static_cast<unsigned>(count));
        ShuffleOrder order([&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); });
        int current = 1;
        order.chose(current);
        std::vector<int> round{current};
        for (int step = 0; step < count * 30; ++step) {
            const int next = order.next(current, count);
            if (static_cast<int>(round.size()) == count) {
                EXPECT_EQ(sorted(round), oneToN(count)) << "count " << count << " step " << step;
                // A new round does not open with the video that closed the last one.
                if (count > 1) EXPECT_NE(next, current) << "count " << count << " step " << step;
                round.clear();
            }
            round.push_back(next);
            current = next;
        }
    }
}

TEST(ShuffleOrder, PreviousGoesBackThroughWhatPlayedAndNextForwardAgain) {
    ShuffleOrder order(first);
    order.chose(3);
    EXPECT_EQ(order.next(3, 5), 1);
    EXPECT_EQ(order.next(1, 5), 2);
    EXPECT_EQ(order.previous(2, 5), 1);
    EXPECT_EQ(order.previous(1, 5), 3);
    EXPECT_EQ(order.previous(3, 5), 3) << "the start of the record: the first one again";
    EXPECT_EQ(order.next(3, 5), 1);
    EXPECT_EQ(order.next(1, 5), 2);
    EXPECT_EQ(order.next(2, 5), 4) << "past the record: one not yet played";
    // A tile chosen after going back leaves behind what was gone back over.
    EXPECT_EQ(order.previous(4, 5), 2);
    order.chose(5);
    EXPECT_EQ(order.previous(5, 5), 2);
    EXPECT_EQ(order.next(2, 5), 5);
    // Every video has played: a new round, not opening with 5.
    EXPECT_EQ(order.next(5, 5), 1);
}

TEST(ShuffleOrder, NothingToPlay) {
    ShuffleOrder order(first);
    EXPECT_EQ(order.next(0, 0), 0);
    EXPECT_EQ(order.previous(0, 3), 0) << "nothing played yet";
    EXPECT_EQ(order.next(0, 1), 1);
    EXPECT_EQ(order.next(1, 1), 1) << "one video plays over and over";
}

TEST(ShuffleOrder, TheRecordFollowsTheLibrary) {
    struct Case {
        const char* change;
        int removed;           // 0: a move instead
        int from, before;
        std::vector<int> back;  // what "previous" gives then, from the video playing on
        int next;               // and "next" from the start of the record after that
    } cases[] = {
        // Played 2, 4, 1 (playing 1) of 5.
        {"an earlier one removed", 4, 0, 0, {1, 2, 2}, 1},
        {"one that never played removed", 3, 0, 0, {1, 3, 2}, 3},
        {"the first moved to the end", 0, 1, 6, {5, 3, 1}, 3},
        {"the last moved to the front", 0, 5, 1, {2, 5, 3}, 5},
    };
    for (const Case& c : cases) {
        ShuffleOrder order(first);
        order.chose(2);
        order.chose(4);
        order.chose(1);
        if (c.removed) order.removed(c.removed);
        else order.moved(c.from, c.before);
        // The video playing, where it stands now.
        const int playing = c.back.front();
        std::vector<int> back{playing};
        int current = playing;
        for (int i = 1; i < static_cast<int>(c.back.size()); ++i) back.push_back(current = order.previous(current, 5));
        EXPECT_EQ(back, c.back) << c.change;
        EXPECT_EQ(order.next(current, 5), c.next) << c.change;
    }
}

TEST(ShuffleOrder, RemovingTheVideoPlayingGoesOnFromTheOneBefore) {
    ShuffleOrder order(first);
    order.chose(2);
    order.chose(4);
    order.removed(4);                 // the one playing
    EXPECT_EQ(order.next(0, 4), 1);   // 2 has played; 1 has not
    EXPECT_EQ(order.previous(1, 4), 2);
}

// The video the wallpaper makes ready ahead of the end is the one the end then plays: the
// random choice is made once; anything else that changes the record chooses anew.
TEST(ShuffleOrder, TheUpcomingVideoIsTheOneNextGives) {
    std::mt19937 random(7);
    ShuffleOrder order([&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); });
    int current = 1;
    order.chose(current);
    for (int step = 0; step < 40; ++step) {
        const int upcoming = order.upcoming(current, 5);
        EXPECT_EQ(order.upcoming(current, 5), upcoming) << step;
        EXPECT_EQ(order.next(current, 5), upcoming) << step;
        current = upcoming;
    }

    // Gone back meanwhile: forward again through what played, not the choice made before.
    ShuffleOrder inOrder(first);
    inOrder.chose(3);
    EXPECT_EQ(inOrder.next(3, 5), 1);
    EXPECT_EQ(inOrder.upcoming(1, 5), 2);
    EXPECT_EQ(inOrder.previous(1, 5), 3);
    EXPECT_EQ(inOrder.next(3, 5), 1);
    // The library changed: the choice is made again on the new record.
    EXPECT_EQ(inOrder.upcoming(1, 5), 2);
    inOrder.removed(2);  // played now: 2 (was 3) and 1; 3 is the first not played yet
    EXPECT_EQ(inOrder.upcoming(1, 4), 3);
    EXPECT_EQ(inOrder.next(1, 4), 3);
}
