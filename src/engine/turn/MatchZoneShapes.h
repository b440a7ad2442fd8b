#pragma once
// The shapes a chain can take through one cell of the match zone: a line of three or more along
// either axis, and the square with the cell at one of its corners. For the tests that ask about
// one cell (the swap trials, the single-cell checks, the chain pass after a change).

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/BoardEnums.h"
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

// The cells of the chain an ordinary match makes through a centre cell, as the swap hints and the
// move chooser count it. joins(column, row) tells whether the piece there joins the centre's chain.
struct ChainShape {
    // The run along the row (the centre, then leftwards, then rightwards) when three or more.
    std::vector<CoordinateInt> horizontal;
    // The run along the column (the centre, then down, then up) when three or more.
    std::vector<CoordinateInt> vertical;
    // Beside no line or a single line of three, where squares match: the first square through the
    // centre (its three other cells, then the centre).
    std::vector<CoordinateInt> square;

    bool empty() const { return horizontal.empty() && vertical.empty() && square.empty(); }
    // The special the chain creates.
    PiecesEffectType effect() const {
        if (!square.empty()) return PiecesEffect_Fish;
        if (horizontal.size() >= 5 || vertical.size() >= 5) return PiecesEffect_Color;
        if (horizontal.size() >= 3 && vertical.size() >= 3) return PiecesEffect_Bomb;
        if (horizontal.size() == 4) return PiecesEffect_Vertical;
        if (vertical.size() == 4) return PiecesEffect_Horizontal;
        return PiecesEffect_None;
    }
};

// The three other cells of each square a cell can close, tried in this order.
using SquareOffsets = std::array<std::array<CoordinateInt, 3>, 4>;

// Fills shape with the chain through (column, row); squares only where they match.
template <typename Joins>
void findChainShape(int32_t column, int32_t row, const SquareOffsets& squareOffsets, bool squares, Joins joins,
                    ChainShape& shape) {
    const auto extend = [&](std::vector<CoordinateInt>& cells, int32_t toColumn, int32_t toRow) {
        for (int32_t c = column + toColumn, r = row + toRow; joins(c, r); c += toColumn, r += toRow) cells.emplace_back(c, r);
    };
    const auto run = [&](std::vector<CoordinateInt>& cells, int32_t toColumn, int32_t toRow) {
        cells.clear();
        cells.emplace_back(column, row);
        extend(cells, -toColumn, -toRow);
        extend(cells, toColumn, toRow);
        if (cells.size() <= 2) cells.clear();
    };
    run(shape.horizontal, 1, 0);
    run(shape.vertical, 0, 1);
    shape.square.clear();
    if (!squares || shape.horizontal.size() + shape.vertical.size() > 3) return;
    for (const auto& triple : squareOffsets) {
        const bool closes = std::all_of(triple.begin(), triple.end(),
                                        [&](const CoordinateInt& offset) { return joins(column + offset.column, row + offset.row); });
        if (!closes) continue;
        for (const CoordinateInt& offset : triple) shape.square.emplace_back(column + offset.column, row + offset.row);
        shape.square.emplace_back(column, row);
        return;
    }
}

}  // namespace MatchThree
