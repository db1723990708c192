#include "core/tile_drop.h"

#include <algorithm>

namespace {

// Rounds down, also for points left of or above the grid.
int floorDiv(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

}  // namespace

int dropBefore(const TileGrid& grid, int count, int x, int y) {
    if (count <= 0) return 1;
    const int columns = std::max(1, grid.columns);
    const int width = std::max(1, grid.cellWidth), height = std::max(1, grid.cellHeight);
    const int rows = (count + columns - 1) / columns;
    const int row = std::clamp(floorDiv(y - grid.top, height), 0, rows - 1);
    // The gap nearest to the point: half a cell either way of a tile's middle.
    const int gap = std::clamp(floorDiv(2 * (x - grid.left) + width, 2 * width), 0, columns);
    return std::min(row * columns + gap, count) + 1;
}
