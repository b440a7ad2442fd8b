#pragma once
// The swap hint for an idle player: tries every possible move of the turn on the grid, builds the
// chain each would make, ranks the chains by the special they would create and by length, and
// posts the chosen swap with its chain. The move chooser reuses its chain builder.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/EnumCompare.h"
#include "engine/turn/MatchZoneShapes.h"

namespace MatchThree {

class MatchChain;
class MatchControl;
class MatchDataPool;
class MatchSwap;
class Pieces;

class SwapTipsControl {
public:
    using PiecesPtr = std::shared_ptr<Pieces>;
    using ChainPtr = std::shared_ptr<MatchChain>;
    using SwapPtr = std::shared_ptr<MatchSwap>;

    // The match control outlives this control (both belong to the battle's director).
    SwapTipsControl(std::shared_ptr<MatchDataPool> level, MatchControl* matchControl);

    // Posts the hint of the current wait for a move, computed on the first request.
    void handleMatchChainTips();
    // Forgets the hint: the board is about to change.
    void clearDataIntoMatch();
    // Simulates the swap and records the chains it makes for the hint.
    void trySwapGetMatchChain(const SwapPtr& swap);
    // For the move chooser: appends the chains an ordinary swap makes, with their cells recorded.
    // Taps and swaps of two specials make none.
    void tryGetMatchChainWithSwap(MatchSwap& swap, std::vector<ChainPtr>& matchChainList);
    // The chain through the cell on the board as it stands, with the special it would create.
    ChainPtr getMatchChainAtColumnRow(int32_t column, int32_t row);
    int32_t getMatchSwapPriority(const MatchSwap& swap) const;

    std::shared_ptr<MatchDataPool> level;
    MatchControl* matchControl;
    SwapPtr recordMatchSwap;
    ChainPtr recordMatchChain;
    std::unordered_map<ChainPtr, SwapPtr> recordMatchSwapWithChain;
    std::unordered_map<PiecesEffectType, int32_t, PiecesEffectTypeCompare, PiecesEffectTypeCompare> combineEffectPriority;
    std::vector<ChainPtr> allEnabelMatchChainList;
    // The cells of the last chain found (reused storage).
    ChainShape chainShape;
    // The three other cells of each 2x2 square a cell can close.
    SquareOffsets checkSquareMatchOffsetList;

private:
    // Best chain first: the higher rank of its special, then the longer chain.
    void sortChainsBestFirst();
    // Highest swap rank first; the possible-move list itself is reordered.
    void sortPossibleSwaps();
    int32_t effectPriority(PiecesEffectType effect) const;
    // Whether the piece at (column, row), inside the match zone, is of p's kind and can join an
    // ordinary chain.
    bool joinsChainOf(const PiecesPtr& p, int32_t column, int32_t row) const;
};

}  // namespace MatchThree
