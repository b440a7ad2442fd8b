#pragma once
// Swap input: validates a swap request, exchanges the pieces at once, runs the swap for its
// animation time and then commits it (a match forms or specials meet) or swaps back; and taps on
// a special piece.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/BaseControl.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class MatchDataPool;
class MatchSwap;

class PiecesOperateControl : public BaseControl {
public:
    explicit PiecesOperateControl(std::shared_ptr<MatchDataPool> level);

    void update(float dTime) override;
    bool handleComplete() override { return inSwappingList.empty(); }
    // Rests with no swap in flight: only a swap started here puts one in flight.
    bool mayRest() const override { return inSwappingList.empty(); }

    bool isCurrrentSwapPiecesEnable() const;
    bool trySwapPieces(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow, bool forceSwap);
    bool tryClickEffectPiecesMatch(int32_t column, int32_t row);

    void handleSwapPieces(const std::shared_ptr<MatchSwap>& swap);
    bool isSwapTriggerMatch(MatchSwap& swap);
    bool isExistNormalMatchThreeAtColumnRow(int32_t column, int32_t row) const;
    void processColorMatchReady(MatchSwap& swap);
    void colorPiecesLockSwap(MatchSwap& swap);
    static void setBeInSwapping(MatchSwap& swap, bool inSwapping);

    std::shared_ptr<MatchDataPool> level;
    std::vector<std::shared_ptr<MatchSwap>> inSwappingList;
    // The three other cells of each 2x2 square a cell can close.
    std::array<std::array<CoordinateInt, 3>, 4> checkSquareMatchOffsetList;

private:
    // A step-limited level never runs more swaps than it has steps left.
    bool stepsLeftForAnotherSwap() const;
    // Ends the swap: flags and fill holds released.
    void finishSwap(MatchSwap& swap);
};

}  // namespace MatchThree
