#pragma once
// The chains a swap would make, found without making it. The move chooser weighs every possible
// move of a turn; trying each on the board itself writes the grid four times and builds its chains
// out of shared pieces. Here the match zone's chain keys are read once a turn (each piece's kind,
// or none where the piece cannot join an ordinary chain), and a trial reads them with the two
// pieces exchanged: the chains are those the chain builder of the swap hints finds with the swap
// made (SwapTipsControl::tryGetMatchChainWithSwap), piece for piece.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/turn/MatchZoneShapes.h"

namespace MatchThree {

class MatchControl;
class MatchDataPool;
class MatchSwap;
class Pieces;

class SwapTrialBoard {
public:
    // What the chooser weighs of a chain.
    struct Chain {
        PiecesEffectType effect = PiecesEffect_None;
        PiecesType type = PiecesType_None;
        // The cells of its pieces with the swap made, each piece once, in the chain's order.
        std::vector<CoordinateInt> cells;
    };

    // Both outlive the trials (they belong to the battle).
    SwapTrialBoard(const MatchDataPool& level, const MatchControl& matchControl, const SquareOffsets& squareOffsets);

    // Reads the keys of the board as it stands; the board must not change until the last trial.
    void read();
    // The chains of an ordinary swap of two pieces, through the first piece in the second one's
    // cell, then the second in the first one's (a tap and a swap of two specials make none).
    // False, finding none, for a swap into an empty cell, one whose cells lie off the grids, one
    // that exchanges a piece or a cell with itself, and any swap on a board read with a piece in a
    // cell it does not name: only the board itself tells what those make.
    bool tryChains(const MatchSwap& swap);
    // The chains of the last trial.
    const Chain* begin() const { return chains.data(); }
    const Chain* end() const { return chains.data() + chainCount; }

private:
    // The piece the grid would hold at (column, row) with the swap made, as the hints read it.
    const Pieces* piecesAt(int32_t column, int32_t row) const;
    // The cell the piece would call its own with the swap made.
    CoordinateInt cellOf(const Pieces& pieces) const;
    // The piece's kind, or kNone where it cannot join an ordinary chain in that cell.
    int32_t keyOf(const Pieces* pieces, const CoordinateInt& cell) const;
    // The key of (column, row) inside the match zone with the swap made; kNone outside.
    int32_t trialKeyAt(int32_t column, int32_t row) const;
    // The same for a cell the swap writes, from its pieces.
    int32_t movedKeyAt(const CoordinateInt& cell) const;
    // The index of (column, row) in zoneKeys; -1 off the zone.
    std::ptrdiff_t zoneIndexOf(int32_t column, int32_t row) const;
    // Adds the chain through the cell of the trial, if the piece there (of that key) makes one.
    void addChainThrough(const CoordinateInt& at, int32_t key);

    static constexpr int32_t kNone = -1;

    const MatchDataPool& level;
    const MatchControl& matchControl;
    const SquareOffsets& squareOffsets;
    // The zone read: from zoneStart, column by column, zoneRows cells a column; each cell's key.
    // A trial writes the keys of the swap's two cells and puts the read ones back: with every
    // piece in the cell it names, a piece read in the zone lies in one cell only, so the swap
    // changes no other cell's key.
    CoordinateInt zoneStart;
    CoordinateInt zoneEnd;
    int32_t zoneColumns = 0;
    int32_t zoneRows = 0;
    std::vector<int32_t> zoneKeys;
    bool piecesInOwnCells = false;
    // The trial: the two pieces and the cells they leave.
    const Pieces* piecesA = nullptr;
    const Pieces* piecesB = nullptr;
    CoordinateInt cellA;
    CoordinateInt cellB;
    ChainShape shape;
    std::vector<const Pieces*> chainPieces;
    std::array<Chain, 2> chains;
    std::size_t chainCount = 0;
};

}  // namespace MatchThree
