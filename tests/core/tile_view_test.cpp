#include "core/tile_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> span(int first, int last) {
    std::vector<int> positions;
    for (int position = first; first <= last ? position <= last : position >= last; position += first <= last ? 1 : -1) {
        positions.push_back(position);
    }
    return positions;
}

std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const std::vector<int>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(TileView, TheRowsThatReachIntoTheViewAreInIt) {
    // Cells 100 high, five to a row; the first row's cell begins at `top` (scrolled: above).
    struct Case {
        int top, count, viewHeight;
        TileSpan expected;
    } cases[] = {
        {4, 100, 350, {1, 20}},      // rows 0..3, the fourth in part
        {4, 100, 304, {1, 15}},      // the view ends where row 3 begins
        {4, 100, 305, {1, 20}},      // one pixel of row 3
        {-250, 100, 350, {11, 30}},  // scrolled by 2.5 rows: rows 2..5
        {-300, 100, 350, {16, 35}},  // by 3 rows: rows 3..6, the last in part
        {-1900, 100, 350, {96, 100}},// the last row alone, partly filled
        {-2000, 100, 350, {}},       // scrolled past every tile
        {4, 7, 350, {1, 7}},         // fewer tiles than the view holds
        {4, 0, 350, {}},             // no tiles
        {4, 100, 0, {}},             // no view
        {400, 100, 350, {}},         // the grid begins below the view
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tilesInView(TileGrid{2, c.top, 180, 100, 5}, c.count, c.viewHeight), c.expected)
            << c.top << " " << c.count << " " << c.viewHeight;
    }
    EXPECT_TRUE(tilesInView(TileGrid{0, 0, 0, 0, 0}, 10, 350).empty());  // no layout known
}

TEST(TileView, AScreenHoldsItsRowsWithAPartRowAtEachEnd) {
    EXPECT_EQ(tilesPerScreen(TileGrid{0, 0, 180, 100, 5}, 350), 25);
    EXPECT_EQ(tilesPerScreen(TileGrid{0, 0, 180, 100, 5}, 300), 25);
    EXPECT_EQ(tilesPerScreen(TileGrid{0, 0, 180, 100, 5}, 0), 10);
    EXPECT_EQ(tilesPerScreen(TileGrid{0, 0, 0, 0, 0}, 350), 1);
}

TEST(TileView, TheViewComesFirstThenTheSideItMovesTo) {
    struct Case {
        const char* what;
        TileSpan view, before;
        int count, ahead, behind;
        std::vector<int> expected;
    } cases[] = {
        {"at the start", {1, 10}, {}, 100, 6, 3, span(1, 16)},
        {"moved down", {21, 30}, {11, 20}, 100, 6, 3, joined({span(21, 30), span(31, 36), span(20, 18)})},
        {"moved up", {21, 30}, {31, 40}, 100, 6, 3, joined({span(21, 30), span(20, 15), span(31, 33)})},
        {"not moved", {21, 30}, {21, 30}, 100, 6, 3, joined({span(21, 30), span(31, 36), span(20, 18)})},
        {"near the end", {91, 98}, {81, 90}, 100, 6, 3, joined({span(91, 98), span(99, 100), span(90, 88)})},
        {"near the start, moving up", {3, 12}, {13, 22}, 100, 6, 3, joined({span(3, 12), span(2, 1), span(13, 15)})},
        {"a view past the tiles", {95, 110}, {}, 100, 6, 3, joined({span(95, 100), span(94, 92)})},
        {"no view", {}, {1, 10}, 100, 6, 3, {}},
        {"no margins", {21, 30}, {}, 100, 0, 0, span(21, 30)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wantedTiles(c.view, c.before, c.count, c.ahead, c.behind), c.expected) << c.what;
    }
}

}  // namespace
