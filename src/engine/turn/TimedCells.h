#pragma once
// The cells of the pieces a per-frame zone walk acts on (those with a timer of its kind running),
// so that the walk can step them alone. The cells are those the last full walk met and those
// noted since (where a piece's timer was started), in the walk's order, each once.
//
// A piece lies in one cell only, so distinct cells hold distinct pieces. When the pieces in the
// cells hold as many fields of the walk's kind away from rest as the thread does, no piece
// elsewhere holds one: the walk would step these pieces alone, in this order, provided that each
// step changes only its own piece and its own cell (the one its piece's coordinates name, which
// holdAll checks).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

class TimedCells {
public:
    // A cell the full walk met, in its order.
    void add(int32_t column, int32_t row) { cells.emplace_back(column, row); }
    // A cell found elsewhere, put in its place unless already there.
    void note(const CoordinateInt& cell) {
        const auto at = std::lower_bound(cells.begin(), cells.end(), cell, walkOrder);
        if (at == cells.end() || *at != cell) cells.insert(at, cell);
    }
    void clear() { cells.clear(); }

    // Forgets the cells off the zone or whose piece holds no field of the kind (fieldsOf counts a
    // piece's), and tells whether the others' pieces hold `total` fields, each piece in the cell
    // its coordinates name. The zone must lie on the board's piece grid.
    template <typename FieldsOf>
    bool holdAll(const MatchDataPool& board, FieldsOf fieldsOf, int64_t total) {
        const int32_t firstColumn = MatchDataPool::MZ_StartColumn;
        const int32_t lastColumn = MatchDataPool::MZ_EndColumn;
        const int32_t firstRow = MatchDataPool::MZ_StartRow;
        const int32_t lastRow = MatchDataPool::MZ_EndRow;
        int64_t held = 0;
        bool strayed = false;
        std::size_t kept = 0;
        for (const CoordinateInt cell : cells) {
            if (cell.column < firstColumn || cell.column > lastColumn || cell.row < firstRow || cell.row > lastRow) continue;
            const Pieces* pieces = piecesAt(board, cell).get();
            const int32_t fields = pieces ? fieldsOf(*pieces) : 0;
            if (fields == 0) continue;
            held += fields;
            strayed = strayed || pieces->Column != cell.column || pieces->Row != cell.row;
            cells[kept++] = cell;
        }
        cells.resize(kept);
        return !strayed && held == total;
    }

    // Visits the piece slot of each cell, in the walk's order (after holdAll found them all).
    template <typename Visit>
    void forEachPieces(const MatchDataPool& board, Visit visit) const {
        for (const CoordinateInt& cell : cells) visit(piecesAt(board, cell));
    }

private:
    static bool walkOrder(const CoordinateInt& x, const CoordinateInt& y) {
        return x.column != y.column ? x.column < y.column : x.row < y.row;
    }
    // Straight from the grid's column: the zone lies on it.
    static const std::shared_ptr<Pieces>& piecesAt(const MatchDataPool& board, const CoordinateInt& cell) {
        return board._chessBoard.columnCells(cell.column)[cell.row];
    }

    std::vector<CoordinateInt> cells;
};

}  // namespace MatchThree
