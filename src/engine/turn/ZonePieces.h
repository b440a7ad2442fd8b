#pragma once
// The match zone's pieces for the per-frame walks that read only the pieces: straight from the
// piece grid's columns when the whole zone lies on it.

#include <cstdint>
#include <memory>

#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

// Whether every cell of the match zone lies on the board and in its piece grid: walks that read
// only the pieces may then read each column of the zone straight from the grid.
inline bool zoneOnGrid(const MatchDataPool& board) {
    const auto onGrid = [&](int32_t column, int32_t row) {
        return board.isValidColumnRow(column, row) && board._chessBoard.contains(column, row);
    };
    return MatchDataPool::MZ_StartColumn <= MatchDataPool::MZ_EndColumn && MatchDataPool::MZ_StartRow <= MatchDataPool::MZ_EndRow &&
           onGrid(MatchDataPool::MZ_StartColumn, MatchDataPool::MZ_StartRow) &&
           onGrid(MatchDataPool::MZ_EndColumn, MatchDataPool::MZ_EndRow);
}

// Visits (column, row) and the piece slot of every zone cell in the zone walk's order while visit
// answers true. A visit that deletes a piece empties its cell; the column stays where it is.
template <typename Visit>
void forEachZonePiecesWhile(const MatchDataPool& board, Visit visit) {
    using PiecesPtr = std::shared_ptr<Pieces>;
    if (!zoneOnGrid(board)) {
        board.forEachZoneCellWhile(
            [&](int32_t column, int32_t row, const PiecesPtr& pieces, const auto&) { return visit(column, row, pieces); });
        return;
    }
    const int32_t firstRow = MatchDataPool::MZ_StartRow;
    const int32_t rows = MatchDataPool::MZ_EndRow - firstRow + 1;
    for (int32_t c = MatchDataPool::MZ_StartColumn; c <= MatchDataPool::MZ_EndColumn; ++c) {
        const PiecesPtr* cells = board._chessBoard.columnCells(c) + firstRow;
        for (int32_t r = 0; r < rows; ++r)
            if (!visit(c, firstRow + r, cells[r])) return;
    }
}

}  // namespace MatchThree
