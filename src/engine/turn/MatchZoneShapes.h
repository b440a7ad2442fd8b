#pragma once
// The shapes a chain can take through one cell of the match zone: a line of three or more along
// either axis, and the square with the cell at one of its corners. For the tests that ask about
// one cell (the swap trials, the single-cell checks, the chain pass after a change).

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

// Whether the cells through (column, row) that sameKind accepts, without a gap, make three or
// more with it along either axis of the match zone.
template <typename SameKind>
inline bool lineOfThreeThrough(int32_t column, int32_t row, SameKind sameKind) {
    int32_t run = 1;
    for (int32_t c = column - 1; c >= MatchDataPool::MZ_StartColumn && sameKind(c, row); --c) ++run;
    for (int32_t c = column + 1; c <= MatchDataPool::MZ_EndColumn && sameKind(c, row); ++c) ++run;
    if (run >= 3) return true;
    run = 1;
    for (int32_t r = row - 1; r >= MatchDataPool::MZ_StartRow && sameKind(column, r); --r) ++run;
    for (int32_t r = row + 1; r <= MatchDataPool::MZ_EndRow && sameKind(column, r); ++r) ++run;
    return run >= 3;
}

// The other three cells of the square with (column, row) at the given corner (to the right of a
// left corner, below a top one), when they lie in the match zone.
inline std::optional<std::array<CoordinateInt, 3>> squareOthers(int32_t column, int32_t row, SquareCornerTypeEnum type) {
    if (type != SquareCorner_LeftTop && type != SquareCorner_RightTop && type != SquareCorner_RightBottom &&
        type != SquareCorner_LeftBottom)
        return std::nullopt;
    const bool left = type == SquareCorner_LeftTop || type == SquareCorner_LeftBottom;
    const bool top = type == SquareCorner_LeftTop || type == SquareCorner_RightTop;
    const int32_t c2 = column + (left ? 1 : -1);
    const int32_t r2 = row + (top ? -1 : 1);
    if (c2 < MatchDataPool::MZ_StartColumn || c2 > MatchDataPool::MZ_EndColumn || r2 < MatchDataPool::MZ_StartRow ||
        r2 > MatchDataPool::MZ_EndRow)
        return std::nullopt;
    return std::array<CoordinateInt, 3>{CoordinateInt(c2, row), CoordinateInt(c2, r2), CoordinateInt(column, r2)};
}

// Whether any square with (column, row) at one of its corners has its other three cells, in the
// match zone, all accepted by sameKind.
template <typename SameKind>
inline bool squareThrough(int32_t column, int32_t row, SameKind sameKind) {
    for (const SquareCornerTypeEnum corner :
         {SquareCorner_LeftTop, SquareCorner_RightTop, SquareCorner_RightBottom, SquareCorner_LeftBottom}) {
        const auto others = squareOthers(column, row, corner);
        const auto accepted = [&](const CoordinateInt& cell) { return sameKind(cell.column, cell.row); };
        if (others && std::all_of(others->begin(), others->end(), accepted)) return true;
    }
    return false;
}

}  // namespace MatchThree
