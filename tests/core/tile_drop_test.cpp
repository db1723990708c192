#include "core/tile_drop.h"

#include <gtest/gtest.h>

TEST(TileDrop, ATileGoesToTheGapNearestTheDrop) {
    // Cells of 100 × 50 from (10, 20), three to a row; seven tiles: rows 0..2.
    const TileGrid grid{10, 20, 100, 50, 3};
    struct Case {
        int x, y, before;
    } cases[] = {
        {15, 30, 1},    // the left part of the first tile: before it
        {70, 30, 2},    // its right part: after it
        {150, 30, 2},   // the left part of the second
        {305, 30, 4},   // right of the row's last: after it, which is before the next row's first
        {900, 30, 4},
        {-50, 30, 1},   // left of the grid
        {70, 80, 5},    // second row
        {15, 130, 7},   // third row, before tile 7
        {70, 130, 8},   // after the last tile
        {250, 130, 8},  // where the last row has no tile
        {70, 500, 8},   // below every row: the last row
        {70, -100, 2},  // above the grid (scrolled away): the first row
    };
    for (const Case& c : cases) EXPECT_EQ(dropBefore(grid, 7, c.x, c.y), c.before) << c.x << "," << c.y;
}

TEST(TileDrop, OddGridsStayInTheLibrary) {
    EXPECT_EQ(dropBefore(TileGrid{0, 0, 100, 50, 3}, 0, 10, 10), 1);   // no tiles
    const int degenerate = dropBefore(TileGrid{0, 0, 0, 0, 0}, 4, 10, 10);  // no layout known
    EXPECT_TRUE(degenerate >= 1 && degenerate <= 5) << degenerate;
    EXPECT_EQ(dropBefore(TileGrid{0, 0, 100, 50, 1}, 4, 10, 170), 4);  // one column
    EXPECT_EQ(dropBefore(TileGrid{0, 0, 100, 50, 1}, 4, 90, 170), 5);
}
