#pragma once
// Where a tile dragged across the library's grid of tiles goes: before which tile it
// is put when let go at a point. The tiles stand in rows of `columns`, left to right,
// each row below the one before.

// The grid in the list's client coordinates: where the first tile's cell begins (it may
// lie above the window when the list is scrolled) and each cell's size.
struct TileGrid {
    int left = 0, top = 0;
    int cellWidth = 1, cellHeight = 1;
    int columns = 1;
};

// The position (from 1) of the tile before which the dragged one goes for a drop at
// (x, y), count + 1 for after the last: the row under the point (above the first: the
// first; below the last: the last), and in it the gap nearest to the point. Left of a
// row's middle of a tile is before it, right of it after it.
int dropBefore(const TileGrid& grid, int count, int x, int y);
