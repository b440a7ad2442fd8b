#pragma once
// The floors drawn under honey and under cup-holder groups: one tile per cell corner, chosen
// from 15 pictures by which of the four cells around the corner the floor covers.

#include <cstdint>

#include "platform/core/Vector.h"

namespace FloorPieces {

// The piece number of corner (column, row), the lower-left corner of that cell: 1 when cell
// (c - 1, r) counts, 2 for (c, r), 4 for (c - 1, r - 1), 8 for (c, r - 1); cells off the board
// never count. 0: no tile; 15: a corner inside the floor.
template <typename Counts>
int32_t PieceAt(int32_t column, int32_t row, int32_t columns, int32_t rows, Counts counts) {
    int32_t piece = 0;
    if (column > 0 && row < rows && counts(column - 1, row)) piece |= 1;
    if (column < columns && row < rows && counts(column, row)) piece |= 2;
    if (column > 0 && row > 0 && counts(column - 1, row - 1)) piece |= 4;
    if (column < columns && row > 0 && counts(column, row - 1)) piece |= 8;
    return piece;
}

// Cells and corners share one key.
constexpr int32_t EncodeColumnRow(int32_t column, int32_t row) { return row + 100 * column; }

// A corner tile's local position under its floor root: half a tile below and left of the cell centre.
platform::Vector3 TilePosition(int32_t column, int32_t row);

}  // namespace FloorPieces
