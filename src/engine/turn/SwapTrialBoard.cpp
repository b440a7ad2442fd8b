#include "engine/turn/SwapTrialBoard.h"

#include <algorithm>

#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchSwap.h"

namespace MatchThree {

SwapTrialBoard::SwapTrialBoard(const MatchDataPool& _level, const MatchControl& _matchControl, const SquareOffsets& _squareOffsets)
    : level(_level), matchControl(_matchControl), squareOffsets(_squareOffsets) {}

void SwapTrialBoard::read() {
    piecesA = piecesB = nullptr;
    zoneStart = CoordinateInt(MatchDataPool::MZ_StartColumn, MatchDataPool::MZ_StartRow);
    zoneEnd = CoordinateInt(MatchDataPool::MZ_EndColumn, MatchDataPool::MZ_EndRow);
    zoneRows = std::max(zoneEnd.row - zoneStart.row + 1, 0);
    zonePieces.clear();
    zoneKeys.clear();
    for (int32_t c = zoneStart.column; c <= zoneEnd.column; ++c) {
        for (int32_t r = zoneStart.row; r <= zoneEnd.row; ++r) {
            const Pieces* pieces = level.piecesInCell(c, r).get();
            zonePieces.push_back(pieces);
            zoneKeys.push_back(pieces ? keyOf(pieces, CoordinateInt(pieces->Column, pieces->Row)) : kNone);
        }
    }
}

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
    if (swap.swapWithEmptyTile || piecesA == piecesB || cellA == cellB || !inGrids(cellA) || !inGrids(cellB)) return false;
    addChainThrough(*piecesA);
    addChainThrough(*piecesB);
    return true;
}

const Pieces* SwapTrialBoard::piecesAt(int32_t column, int32_t row) const {
    if (!level.isValidColumnRow(column, row)) return nullptr;
    const CoordinateInt cell(column, row);
    if (cell == cellB) return piecesA;
    if (cell == cellA) return piecesB;
    return level._chessBoard(column, row).get();
}

CoordinateInt SwapTrialBoard::cellOf(const Pieces& pieces) const {
    if (&pieces == piecesA) return cellB;
    if (&pieces == piecesB) return cellA;
    return CoordinateInt(pieces.Column, pieces.Row);
}

int32_t SwapTrialBoard::keyOf(const Pieces* pieces, const CoordinateInt& cell) const {
    if (!pieces || !matchControl.piecesCouldMatchByNormalAt(*pieces, cell.column, cell.row, false)) return kNone;
    return static_cast<int32_t>(pieces->PiecesType);
}

inline int32_t SwapTrialBoard::trialKeyAt(int32_t column, int32_t row) const {
    if (column < zoneStart.column || column > zoneEnd.column || row < zoneStart.row || row > zoneEnd.row) return kNone;
    const auto at = static_cast<std::size_t>((column - zoneStart.column) * zoneRows + (row - zoneStart.row));
    const Pieces* read = zonePieces[at];
    const CoordinateInt cell(column, row);
    // Cells the swap leaves alone, with pieces it does not move, keep the key read.
    if (cell != cellA && cell != cellB && read != piecesA && read != piecesB) return zoneKeys[at];
    return movedKeyAt(column, row);
}

int32_t SwapTrialBoard::movedKeyAt(int32_t column, int32_t row) const {
    const Pieces* pieces = piecesAt(column, row);
    return pieces ? keyOf(pieces, cellOf(*pieces)) : kNone;
}

void SwapTrialBoard::addChainThrough(const Pieces& moved) {
    // The hints look the chain up at the moved piece's new cell and start from what lies there.
    const CoordinateInt at = cellOf(moved);
    const Pieces* centre = piecesAt(at.column, at.row);
    const int32_t key = centre ? keyOf(centre, cellOf(*centre)) : kNone;
    if (key == kNone) return;
    findChainShape(at.column, at.row, squareOffsets, MatchConfig::Cof_MatchSquare == 2,
                   [&](int32_t c, int32_t r) { return trialKeyAt(c, r) == key; }, shape);
    if (shape.empty()) return;

    Chain& chain = chains[chainCount++];
    chain.effect = shape.effect();
    chain.type = centre->PiecesType;
    chainPieces.assign(1, centre);
    for (const auto* part : {&shape.horizontal, &shape.vertical, &shape.square}) {
        for (const CoordinateInt& cell : *part) {
            const Pieces* pieces = piecesAt(cell.column, cell.row);
            if (std::find(chainPieces.begin(), chainPieces.end(), pieces) == chainPieces.end()) chainPieces.push_back(pieces);
        }
    }
    chain.cells.clear();
    for (const Pieces* pieces : chainPieces) chain.cells.push_back(cellOf(*pieces));
}

}  // namespace MatchThree
