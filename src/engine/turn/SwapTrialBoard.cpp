/*
 * Works out which chains a swap would make without moving anything on the board. read takes a
 * snapshot of the match zone as one integer key per cell, and tryChains writes the two swapped
 * keys into it, searches around both cells and puts the old keys back. The results are the first
 * chainCount entries of chains, valid until the next trial. The snapshot does not follow the
 * board, so read must run again after any change and before the next trial. The piece lookups
 * answer as if the swap had been made, which is why the trial's pieces and cells are set before
 * any key is computed.
 */
#include "engine/turn/SwapTrialBoard.h"

#include <algorithm>
#include <utility>

#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchSwap.h"

namespace MatchThree {

SwapTrialBoard::SwapTrialBoard(const MatchDataPool& _level, const MatchControl& _matchControl, const SquareOffsets& _squareOffsets)
    : level(_level), matchControl(_matchControl), squareOffsets(_squareOffsets) {}

// Rebuilds the snapshot. Columns are the outer loop and rows the inner one, and zoneIndexOf relies
// on exactly this order.
void SwapTrialBoard::read() {
    piecesA = piecesB = nullptr;
    zoneStart = CoordinateInt(MatchDataPool::MZ_StartColumn, MatchDataPool::MZ_StartRow);
    zoneEnd = CoordinateInt(MatchDataPool::MZ_EndColumn, MatchDataPool::MZ_EndRow);
    zoneColumns = std::max(zoneEnd.column - zoneStart.column + 1, 0);
    zoneRows = std::max(zoneEnd.row - zoneStart.row + 1, 0);
    zoneKeys.clear();
    piecesInOwnCells = true;
    for (int32_t c = zoneStart.column; c <= zoneEnd.column; ++c) {
        for (int32_t r = zoneStart.row; r <= zoneEnd.row; ++r) {
            const Pieces* pieces = level.piecesInCell(c, r).get();
            // Trials take the swapped cells from the pieces' own coordinates. One piece whose
            // coordinates differ from its cell makes that unreliable, so the flag then turns
            // trials down.
            piecesInOwnCells = piecesInOwnCells && (!pieces || (pieces->Column == c && pieces->Row == r));
            // A cell that is empty or whose piece cannot join a normal match gets kNone. Testing
            // whether a cell joins is then a single integer comparison.
            zoneKeys.push_back(pieces ? keyOf(pieces, CoordinateInt(c, r)) : kNone);
        }
    }
}

// Returns false when the swap cannot be judged from the snapshot, which is different from true
// with chainCount 0, meaning that it makes no chain. Taps and pairs of specials fall in the second
// group.
bool SwapTrialBoard::tryChains(const MatchSwap& swap) {
    chainCount = 0;
    if (swap.clickMatch || !swap.PiecesA || !swap.PiecesB || swap.isBothEffectPiecesSwapMatch()) return true;
    piecesA = swap.PiecesA.get();
    piecesB = swap.PiecesB.get();
    cellA = CoordinateInt(piecesA->Column, piecesA->Row);
    cellB = CoordinateInt(piecesB->Column, piecesB->Row);
    // The swap made writes B into A's cell and A into B's, both cells in both grids.
    const auto inGrids = [&](const CoordinateInt& cell) {
        return level._items.contains(cell.column, cell.row) && level._chessBoard.contains(cell.column, cell.row);
    };
    // These cases do not fit the plain exchange of two different pieces between two grid cells
    // that the trial models.
    if (swap.swapWithEmptyTile || piecesA == piecesB || cellA == cellB || !inGrids(cellA) || !inGrids(cellB)) return false;
    if (!piecesInOwnCells) return false;
    // The keys of the two cells with the swap made, written for the trial and put back after it.
    const int32_t keyA = movedKeyAt(cellA);
    // Both keys are computed afresh because whether a piece can match is asked for its new cell,
    // so the old key cannot simply be moved across.
    const int32_t keyB = movedKeyAt(cellB);
    const std::array<std::pair<std::ptrdiff_t, int32_t>, 2> written{std::pair{zoneIndexOf(cellA.column, cellA.row), keyA},
                                                                    std::pair{zoneIndexOf(cellB.column, cellB.row), keyB}};
    // Holds the overwritten keys. A swapped cell outside the match zone has index -1 and is
    // neither written nor restored.
    std::array<int32_t, 2> kept{};
    for (std::size_t i = 0; i < written.size(); ++i)
        if (written[i].first >= 0) kept[i] = std::exchange(zoneKeys[static_cast<std::size_t>(written[i].first)], written[i].second);
    // The hints look each chain up at a moved piece's new cell: A's, then B's.
    addChainThrough(cellB, keyB);
    addChainThrough(cellA, keyA);
    // Without this step the next trial would start from a board with this swap still made.
    for (std::size_t i = 0; i < written.size(); ++i)
        if (written[i].first >= 0) zoneKeys[static_cast<std::size_t>(written[i].first)] = kept[i];
    return true;
}

// The piece in a cell with the swap made. The two swapped cells are answered first, since the grid
// still holds the old arrangement.
const Pieces* SwapTrialBoard::piecesAt(int32_t column, int32_t row) const {
    if (!level.isValidColumnRow(column, row)) return nullptr;
    const CoordinateInt cell(column, row);
    if (cell == cellB) return piecesA;
    if (cell == cellA) return piecesB;
    return level._chessBoard(column, row).get();
}

// The reverse of piecesAt: the cell a piece would stand in after the swap.
CoordinateInt SwapTrialBoard::cellOf(const Pieces& pieces) const {
    if (&pieces == piecesA) return cellB;
    if (&pieces == piecesB) return cellA;
    return CoordinateInt(pieces.Column, pieces.Row);
}

int32_t SwapTrialBoard::keyOf(const Pieces* pieces, const CoordinateInt& cell) const {
    if (!pieces || !matchControl.piecesCouldMatchByNormalAt(*pieces, cell.column, cell.row, false)) return kNone;
    return static_cast<int32_t>(pieces->PiecesType);
}

std::ptrdiff_t SwapTrialBoard::zoneIndexOf(int32_t column, int32_t row) const {
    // Unsigned, a cell before the zone's first column or row lies past its last.
    const auto columnIn = static_cast<uint32_t>(column - zoneStart.column);
    // A row one before the start gives -1, which becomes 4294967295 and fails the single upper
    // bound test.
    const auto rowIn = static_cast<uint32_t>(row - zoneStart.row);
    if (columnIn >= static_cast<uint32_t>(zoneColumns) || rowIn >= static_cast<uint32_t>(zoneRows)) return -1;
    // Cells are stored column by column. In a zone of 9 rows, the cell 2 columns and 3 rows from
    // the start has index 2 * 9 + 3 = 21.
    return static_cast<std::ptrdiff_t>(columnIn * static_cast<uint32_t>(zoneRows) + rowIn);
}

inline int32_t SwapTrialBoard::trialKeyAt(int32_t column, int32_t row) const {
    const std::ptrdiff_t at = zoneIndexOf(column, row);
    // Cells outside the zone read as kNone, so they never join a chain.
    return at < 0 ? kNone : zoneKeys[static_cast<std::size_t>(at)];
}

int32_t SwapTrialBoard::movedKeyAt(const CoordinateInt& cell) const {
    const Pieces* pieces = piecesAt(cell.column, cell.row);
    return pieces ? keyOf(pieces, cellOf(*pieces)) : kNone;
}

// Searches for a chain through one swapped cell, where key belongs to the piece that moved there.
// A piece that cannot match there ends the search at once.
void SwapTrialBoard::addChainThrough(const CoordinateInt& at, int32_t key) {
    if (key == kNone) return;
    const Pieces* centre = piecesAt(at.column, at.row);
    const auto joins = [&](int32_t c, int32_t r) { return trialKeyAt(c, r) == key; };
    // Every line and square through the centre passes one of its four neighbours: many trials
    // have none that joins, and make no chain there.
    if (!joins(at.column - 1, at.row) && !joins(at.column + 1, at.row) && !joins(at.column, at.row - 1) &&
        !joins(at.column, at.row + 1))
        return;
    findChainShape(at.column, at.row, squareOffsets, MatchConfig::Cof_MatchSquare == 2, joins, shape);
    if (shape.empty()) return;

    // An entry is taken only after a shape was found, so chainCount counts real chains. With two
    // searches per trial it reaches 2 at most.
    Chain& chain = chains[chainCount++];
    chain.effect = shape.effect();
    chain.type = centre->PiecesType;
    chainPieces.assign(1, centre);
    for (const auto* part : {&shape.horizontal, &shape.vertical, &shape.square}) {
        for (const CoordinateInt& cell : *part) {
            const Pieces* pieces = piecesAt(cell.column, cell.row);
            // A cell shared by a line and a square is kept once. The centre comes first, followed
            // by the horizontal, vertical and square parts.
            if (std::find(chainPieces.begin(), chainPieces.end(), pieces) == chainPieces.end()) chainPieces.push_back(pieces);
        }
    }
    chain.cells.clear();
    // Stores the cells as they would be after the swap, since the pieces' own coordinates still
    // show the board before it.
    for (const Pieces* pieces : chainPieces) chain.cells.push_back(cellOf(*pieces));
}

}  // namespace MatchThree
