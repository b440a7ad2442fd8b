#pragma once
// The auto player's move chooser: scores every possible move of the board with fixed integer
// weights (special combinations, specials a chain creates, mission progress) and answers the
// best one. It only reads the board (a swap is simulated in what it reads, or made on the board
// and undone at once) and draws no random number, so the same board and move list always give
// the same answer; among equal scores the earlier move of the list wins.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchEnums.h"
#include "engine/turn/SwapTipsControl.h"

namespace MatchThree {

class MatchChain;
class MatchDataPool;
class SwapTrialBoard;
class MatchSwap;
class MissionControl;

class OperateEstimate {
public:
    std::shared_ptr<MatchSwap> matchSwap;
    // Not filled by the chooser.
    std::shared_ptr<MatchChain> matchChain;
    int32_t score = 0;
};

// A chosen move as cells: a tap on the start cell, or a swap from start to end.
struct OperateInfoStr {
    bool douleClickMatch = false;
    int32_t startColumn = 0;
    int32_t startRow = 0;
    int32_t endColumn = 0;
    int32_t endRow = 0;
};

class AutoPlayAiControl {
public:
    using ChainPtr = std::shared_ptr<MatchChain>;
    using SwapPtr = std::shared_ptr<MatchSwap>;

    static constexpr int32_t Score_CompleteMission = 5;
    static constexpr int32_t Score_ColorWithColor = 1000;
    static constexpr int32_t Score_ColorWithOtherEffect = 900;
    static constexpr int32_t Score_FishWithOtherEffect = 20;
    static constexpr int32_t Score_BombWithLine_Score = 10;
    static constexpr int32_t Score_CombineCreateColor = 100;
    static constexpr int32_t Score_CombineCreateBomb = 1;
    static constexpr int32_t Score_CombineCreateOther = 1;
    static constexpr int32_t Score_DoubleClickFish = 3;
    static constexpr int32_t Score_DoubleClickBomb = 2;
    static constexpr int32_t Score_DoubleClickLine = 2;

    // Reads the possible moves of the battle's match control (the per-thread one).
    AutoPlayAiControl(std::shared_ptr<MatchDataPool> level, std::shared_ptr<MissionControl> missonControl);
    ~AutoPlayAiControl();
    AutoPlayAiControl(const AutoPlayAiControl&) = delete;
    AutoPlayAiControl& operator=(const AutoPlayAiControl&) = delete;

    // The best move as cells; none when the board offers no move.
    std::optional<OperateInfoStr> getCommendOperate();
    // The best entry of the possible moves; null when there is none.
    SwapPtr getMostValueMatchSwap();
    int32_t estimateWithFixedOperate(MatchSwap& swap);
    int32_t estimateSwapEffectWithEffect(const MatchSwap& swap) const;
    int32_t estimateDoubleClickEffect(const MatchSwap& swap) const;
    int32_t estimateSwapMatchChain(MatchSwap& swap);
    int32_t estimateMatchChainCreateEffect(const std::vector<ChainPtr>& chains) const;
    int32_t estimateMatchChainCompleteMission(const std::vector<ChainPtr>& chains) const;
    int32_t estimateMatchChainCompleteMission(const MatchChain& chain) const;
    // A chain's mission score from its kind, its number of pieces and their cells.
    int32_t estimateChainCompleteMission(PiecesType type, int32_t count, const std::vector<CoordinateInt>& cells) const;
    int32_t estimateMatchChainCompleteFixedMission_Pieces(PiecesType type, int32_t count) const;
    int32_t estimateMatchCompleteFixedMission_Ice(const std::vector<CoordinateInt>& cells) const;
    int32_t estimateMatchCompleteFixedMission_BearBottomIce(const std::vector<CoordinateInt>& cells) const;
    // What the mission still needs: its target minus its progress, never below 0; 0 without a target.
    int32_t getFixedMissionNeedCount(MissionTypeEnum type) const;

    std::shared_ptr<MatchDataPool> level;
    std::shared_ptr<MissionControl> missonControl;
    std::vector<OperateEstimate> operateEstimateList;

private:
    // Chain cells whose ice is not covered by a top element.
    int32_t countOpenIceCells(const std::vector<CoordinateInt>& cells) const;
    static int32_t createEffectScore(PiecesEffectType effect);

    // The chain builder of the swap hints, on the same board.
    SwapTipsControl chainFinder;
    // The same chains found without making the swaps, while getMostValueMatchSwap weighs the
    // moves (trialBoardRead); a swap it cannot try so is made on the board by chainFinder.
    std::unique_ptr<SwapTrialBoard> trialBoard;
    bool trialBoardRead = false;
};

}  // namespace MatchThree
