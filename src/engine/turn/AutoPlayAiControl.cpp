/*
 * Picks a move by giving each possible swap one integer and taking the largest. getCommendOperate
 * gets the swap from getMostValueMatchSwap and turns it into cells. estimateWithFixedOperate sends
 * a swap to one of three scorers: two specials together, one special tapped, or the chains the
 * swap makes. Chain scores add the weight of created specials to mission progress, taken from the
 * targets and counts in level. The trial board supplies the chains while its reading of the board
 * is current; otherwise chainFinder builds them.
 */
#include "engine/turn/AutoPlayAiControl.h"

#include <algorithm>
#include <utility>

#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchSwap.h"
#include "engine/turn/MissionControl.h"
#include "engine/turn/SwapTrialBoard.h"

namespace MatchThree {

namespace {

// A missing piece counts as having no effect, so callers may pass either side of a tap move
// unchecked.
bool hasEffect(const std::shared_ptr<Pieces>& pieces, PiecesEffectType effect) {
    return pieces && pieces->getEffectType() == effect;
}

bool isLine(const std::shared_ptr<Pieces>& pieces) {
    return hasEffect(pieces, PiecesEffect_Vertical) || hasEffect(pieces, PiecesEffect_Horizontal);
}

}  // namespace

// Members are built in the order the class declares them, so level must stay before chainFinder,
// and chainFinder before trialBoard, which takes its match control and offset list. The
// initialisers use the member level because the parameter has already been moved from. Without a
// match control trialBoard stays null.
AutoPlayAiControl::AutoPlayAiControl(std::shared_ptr<MatchDataPool> _level, std::shared_ptr<MissionControl> _missonControl)
    : level(std::move(_level)),
      missonControl(std::move(_missonControl)),
      chainFinder(level, MatchControl::getInstance()),
      trialBoard(chainFinder.matchControl ? std::make_unique<SwapTrialBoard>(*level, *chainFinder.matchControl,
                                                                             chainFinder.checkSquareMatchOffsetList)
                                          : nullptr) {}

// Defined here because the header only declares SwapTrialBoard, and unique_ptr needs the full
// class to delete it.
AutoPlayAiControl::~AutoPlayAiControl() = default;

// ---------------------------------------------------------------- choosing

AutoPlayAiControl::SwapPtr AutoPlayAiControl::getMostValueMatchSwap() {
    operateEstimateList.clear();
    // This return also guards the next step: trialBoard is null exactly when there was no match
    // control at construction.
    if (!chainFinder.matchControl) return nullptr;
    // Nothing changes the board while the moves are weighed: its keys are read once for all.
    trialBoard->read();
    // Set only after the read, since estimateSwapMatchChain relies on the keys while this is true.
    trialBoardRead = true;
    for (const SwapPtr& swap : chainFinder.matchControl->possibleSwaps)
        operateEstimateList.push_back(OperateEstimate{swap, nullptr, estimateWithFixedOperate(*swap)});
    // Lowered at once, so a later direct call of a scorer does not use keys from a board that has
    // since changed.
    trialBoardRead = false;
    // The first of the highest scores, as a stable sort by score would put it in front.
    const auto best = std::max_element(operateEstimateList.begin(), operateEstimateList.end(),
                                       [](const OperateEstimate& x, const OperateEstimate& y) { return x.score < y.score; });
    // Copied before the list is cleared, as best points into it. With scores 5, 12, 12 the second
    // entry is chosen.
    SwapPtr chosen = best == operateEstimateList.end() ? nullptr : best->matchSwap;
    operateEstimateList.clear();
    return chosen;
}

std::optional<OperateInfoStr> AutoPlayAiControl::getCommendOperate() {
    const SwapPtr swap = getMostValueMatchSwap();
    if (!swap) return std::nullopt;
    const auto& first = swap->PiecesA ? swap->PiecesA : swap->PiecesB;
    if (!first) return std::nullopt;
    OperateInfoStr info;
    info.startColumn = first->Column;
    info.startRow = first->Row;
    // A swap runs from A to B. A tap has one side only and leaves the end cell at (0, 0), so
    // readers must check douleClickMatch before using it.
    if (swap->PiecesA && swap->PiecesB) {
        info.endColumn = swap->PiecesB->Column;
        info.endRow = swap->PiecesB->Row;
    } else {
        info.douleClickMatch = true;
    }
    return info;
}

// ---------------------------------------------------------------- scoring one move

int32_t AutoPlayAiControl::estimateWithFixedOperate(MatchSwap& swap) {
    // Both sides are checked first, so the tap and chain scorers only see what is not a pair of
    // specials.
    if (swap.PiecesA && swap.PiecesB && swap.isBothEffectPiecesSwapMatch()) return estimateSwapEffectWithEffect(swap);
    if (swap.isDoubleClickEffect()) return estimateDoubleClickEffect(swap);
    return estimateSwapMatchChain(swap);
}

int32_t AutoPlayAiControl::estimateSwapEffectWithEffect(const MatchSwap& swap) const {
    if (!swap.isBothEffectPiecesSwapMatch()) return 0;
    const auto& a = swap.PiecesA;
    const auto& b = swap.PiecesB;
    // The strongest partner decides, so the order matters: colour with fish gives 900 here and
    // never reaches the fish case with 20. Two lines or two bombs fit no case and score 0.
    if (hasEffect(a, PiecesEffect_Color)) return hasEffect(b, PiecesEffect_Color) ? Score_ColorWithColor : Score_ColorWithOtherEffect;
    if (hasEffect(b, PiecesEffect_Color)) return Score_ColorWithOtherEffect;
    if (hasEffect(a, PiecesEffect_Fish) || hasEffect(b, PiecesEffect_Fish)) return Score_FishWithOtherEffect;
    if ((hasEffect(a, PiecesEffect_Bomb) && isLine(b)) || (isLine(a) && hasEffect(b, PiecesEffect_Bomb)))
        return Score_BombWithLine_Score;
    return 0;
}

int32_t AutoPlayAiControl::estimateDoubleClickEffect(const MatchSwap& swap) const {
    if (swap.PiecesA && swap.PiecesB) return 0;
    const auto& pieces = swap.PiecesA ? swap.PiecesA : swap.PiecesB;
    if (hasEffect(pieces, PiecesEffect_Fish)) return Score_DoubleClickFish;
    if (hasEffect(pieces, PiecesEffect_Bomb)) return Score_DoubleClickBomb;
    if (isLine(pieces)) return Score_DoubleClickLine;
    return 0;
}

int32_t AutoPlayAiControl::estimateSwapMatchChain(MatchSwap& swap) {
    // Clearing obstacles is not weighted.
    if (trialBoardRead && trialBoard->tryChains(swap)) {
        int32_t score = 0;
        for (const SwapTrialBoard::Chain& chain : *trialBoard)
            score += createEffectScore(chain.effect) +
                     estimateChainCompleteMission(chain.type, static_cast<int32_t>(chain.cells.size()), chain.cells);
        return score;
    }
    std::vector<ChainPtr> chains;
    chainFinder.tryGetMatchChainWithSwap(swap, chains);
    if (chains.empty()) return 0;
    return estimateMatchChainCreateEffect(chains) + estimateMatchChainCompleteMission(chains);
}

// A created colour special is worth 100, as much as 20 mission units of 5, while the other
// specials add 1 and mostly break ties.
int32_t AutoPlayAiControl::createEffectScore(PiecesEffectType effect) {
    switch (effect) {
        case PiecesEffect_Fish:
        case PiecesEffect_Vertical:
        case PiecesEffect_Horizontal: return Score_CombineCreateOther;
        case PiecesEffect_Bomb: return Score_CombineCreateBomb;
        case PiecesEffect_Color: return Score_CombineCreateColor;
        default: return 0;
    }
}

int32_t AutoPlayAiControl::estimateMatchChainCreateEffect(const std::vector<ChainPtr>& chains) const {
    int32_t score = 0;
    for (const ChainPtr& chain : chains) score += createEffectScore(chain->CreateEffectType);
    return score;
}

// ---------------------------------------------------------------- mission progress

int32_t AutoPlayAiControl::estimateMatchChainCompleteMission(const std::vector<ChainPtr>& chains) const {
    int32_t score = 0;
    // Each chain is measured against the full remaining need, independently of the others: with 3
    // needed, two chains of 3 of that kind score 15 each.
    for (const ChainPtr& chain : chains) score += estimateMatchChainCompleteMission(*chain);
    return score;
}

int32_t AutoPlayAiControl::estimateMatchChainCompleteMission(const MatchChain& chain) const {
    return estimateChainCompleteMission(chain.ChainPiecesType, static_cast<int32_t>(chain.getPiecesList().size()),
                                        chain.getPiecesPosList());
}

int32_t AutoPlayAiControl::estimateChainCompleteMission(PiecesType type, int32_t count,
                                                        const std::vector<CoordinateInt>& cells) const {
    // The parts add up, so one cell can count for its piece and for its ice: 3 needed pieces over
    // 2 open ice cells give 15 + 10 = 25.
    return estimateMatchChainCompleteFixedMission_Pieces(type, count) + estimateMatchCompleteFixedMission_Ice(cells) +
           estimateMatchCompleteFixedMission_BearBottomIce(cells);
}

int32_t AutoPlayAiControl::estimateMatchChainCompleteFixedMission_Pieces(PiecesType type, int32_t count) const {
    const MissionTypeEnum mission = MissionControl::getMissionTypeWithPiecesType(type);
    // Pieces beyond the need earn nothing: 5 pieces with 2 needed give 10. A kind without a target
    // has need 0 and scores 0.
    return std::min(count, getFixedMissionNeedCount(mission)) * Score_CompleteMission;
}

int32_t AutoPlayAiControl::countOpenIceCells(const std::vector<CoordinateInt>& cells) const {
    int32_t count = 0;
    for (const CoordinateInt& cell : cells) {
        // Must come before the _items lookup, which is only made for cells on the board.
        if (!level->isValidColumnRow(cell.column, cell.row)) continue;
        const auto& items = level->_items(cell.column, cell.row);
        if (items && !items->isHaveTopOrderItem() && items->isHaveFixedItem(Ele_Ice)) ++count;
    }
    return count;
}

int32_t AutoPlayAiControl::estimateMatchCompleteFixedMission_Ice(const std::vector<CoordinateInt>& cells) const {
    // The need only switches the score on and does not cap it: with 1 ice left, 3 open cells still
    // give 15.
    if (getFixedMissionNeedCount(Mission_Ice) <= 0) return 0;
    return countOpenIceCells(cells) * Score_CompleteMission;
}

int32_t AutoPlayAiControl::estimateMatchCompleteFixedMission_BearBottomIce(const std::vector<CoordinateInt>& cells) const {
    // Counts the same open ice cells under its own mission, so with both missions unfinished a
    // cell scores twice.
    if (getFixedMissionNeedCount(Mission_BearBottomIce) <= 0) return 0;
    return countOpenIceCells(cells) * Score_CompleteMission;
}

int32_t AutoPlayAiControl::getFixedMissionNeedCount(MissionTypeEnum type) const {
    const int32_t* target = level->missionTargetList.get(type);
    if (!target) return 0;
    const int32_t* progress = level->missionProgressList.get(type);
    // A mission without a progress entry counts as 0 done. The lower bound matters to the piece
    // score: target 10 with progress 12 would otherwise give -2, and min would turn that into -10
    // points.
    return std::max(0, *target - (progress ? *progress : 0));
}

}  // namespace MatchThree
