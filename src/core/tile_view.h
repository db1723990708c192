#pragma once
// Which tiles of the library's grid (core/tile_drop.h) show in the list, and whose
// pictures the list holds ready: those in view first, then some ahead in the direction
// the view last moved, then some behind it. Positions count from 1.

#include "core/tile_drop.h"

#include <vector>

// The tiles from `first` to `last`; none when last < first.
struct TileSpan {
    int first = 1, last = 0;
    bool empty() const { return last < first; }
    bool operator==(const TileSpan&) const = default;
};

// The tiles of the rows that reach into the view, the rows 0 … viewHeight − 1 of the
// list's client area.
TileSpan tilesInView(const TileGrid& grid, int count, int viewHeight);

// The most tiles that show at once in a view `viewHeight` high: its rows, with a row
// partly shown at the top and at the bottom.
int tilesPerScreen(const TileGrid& grid, int viewHeight);

// The tiles whose pictures are wanted, the most wanted first: those of `view` in order,
// then up to `ahead` tiles on the side the view moved to since `before` (below it when
// it did not move up), nearest first, then up to `behind` on the other side, nearest first.
std::vector<int> wantedTiles(TileSpan view, TileSpan before, int count, int ahead, int behind);
