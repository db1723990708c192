/*
 * Turns the grid's scroll position into the range of tiles in view, and that range into an ordered
 * list of tiles to hold. Rows count from 0 here while tile positions count from 1.
 */
#include "core/tile_view.h"

#include <algorithm>

namespace {

// The row that pixel row y of the list's client area lies in (negative above the first).
int rowAt(const TileGrid& grid, int y) {
    const int offset = y - grid.top;
    // Plain division would round towards zero and put pixels just above the grid in row 0; with
    // cells 100 high, offset -1 gives row -1 and -101 gives row -2.
    return offset >= 0 ? offset / grid.cellHeight : -((-offset + grid.cellHeight - 1) / grid.cellHeight);
}

bool usable(const TileGrid& grid) { return grid.cellHeight > 0 && grid.columns > 0; }

}  // namespace

TileSpan tilesInView(const TileGrid& grid, int count, int viewHeight) {
    if (count <= 0 || viewHeight <= 0 || !usable(grid)) return {};
    const int rows = (count + grid.columns - 1) / grid.columns;
    const int firstRow = std::max(0, rowAt(grid, 0));
    const int lastRow = std::min(rows - 1, rowAt(grid, viewHeight - 1));
    // Happens when the grid lies wholly above or below the view.
    if (lastRow < firstRow) return {};
    return {firstRow * grid.columns + 1, std::min(count, (lastRow + 1) * grid.columns)};
}

int tilesPerScreen(const TileGrid& grid, int viewHeight) {
    if (!usable(grid)) return 1;
    const int fullRows = std::max(0, viewHeight) / grid.cellHeight;
    // A view 250 high with cells of 100 holds two full rows, but can touch four when scrolled
    // between rows.
    return grid.columns * (fullRows + 2);
}

std::vector<int> wantedTiles(TileSpan view, TileSpan before, int count, int ahead, int behind) {
    std::vector<int> wanted;
    view.first = std::max(view.first, 1);
    view.last = std::min(view.last, count);
    if (view.empty()) return wanted;
    for (int position = view.first; position <= view.last; ++position) wanted.push_back(position);
    const auto below = [&](int margin) {
        const int last = std::min(count, view.last + margin);
        for (int position = view.last + 1; position <= last; ++position) wanted.push_back(position);
    };
    const auto above = [&](int margin) {
        const int first = std::max(1, view.first - margin);
        for (int position = view.first - 1; position >= first; --position) wanted.push_back(position);
    };
    // With view 5 to 8, before 9 to 12, 20 tiles, ahead 4 and behind 2, the order is 5, 6, 7, 8,
    // 4, 3, 2, 1, 9, 10. An empty `before` counts as not having moved up.
    if (!before.empty() && view.first < before.first) {
        above(ahead);
        below(behind);
    } else {
        below(ahead);
        above(behind);
    }
    return wanted;
}
