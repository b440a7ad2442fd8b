/*
 * Spends the remaining steps one per call, each time changing a randomly chosen plain piece into a
 * special. The change is made at once and announced by a message, but its effects wait in
 * waitCompleteChangeList until update has counted the flight time down. completeStepChange then
 * collects marks, adds the step score and hands the piece, or the element on top of its cell, to
 * the match control. The step counter lives in the shared level data, and handleComplete needs
 * both that counter at zero and an empty wait list.
 */
#include "engine/turn/StepClearControl.h"

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/ScoreControl.h"

namespace MatchThree {

namespace {

// Flight times below this count as no flight, so the change completes within the same call.
constexpr float kInstantFlight = 0.001f;

}  // namespace

StepClearControl::StepClearControl(std::shared_ptr<MatchDataPool> _level) : level(std::move(_level)) {}

// Picks the kind of special. The fish switch wins over the line switch, and the weight table is
// used when neither is set.
PiecesEffectType StepClearControl::drawSpecial() const {
    if (FixedChangeWithFish) return PiecesEffect_Fish;
    if (FixedChangeWithLine) return MatchDataPool::RandomInt(1, 100) > 50 ? PiecesEffect_Horizontal : PiecesEffect_Vertical;
    const auto& weights = MatchConfig::Cof_StepToEffectWeight;
    if (weights.empty()) return PiecesEffect_Vertical;
    int32_t sum = 0;
    for (const auto& entry : weights) sum += entry.second;
    // Weights that add up to nothing leave nothing to draw: the first entry is taken.
    if (sum <= 0) return static_cast<PiecesEffectType>(weights.begin()->first);
    const int32_t drawn = MatchDataPool::RandomInt(1, sum);
    int32_t running = 0;
    // Walks the running total until it reaches the draw. With weights 50, 30 and 20, a draw of 51
    // passes the first entry and stops at the second, where the total is 80.
    for (const auto& [effect, weight] : weights) {
        running += weight;
        if (running >= drawn) return static_cast<PiecesEffectType>(effect);
    }
    return PiecesEffect_Vertical;
}

void StepClearControl::clearingOneTimesStep() {
    if (level->RemainStep <= 0) return;
    // The pieces are read in place and listed by their cells' handles: nothing on the board
    // changes until one is chosen.
    std::vector<const std::shared_ptr<Pieces>*> candidates;
    const int32_t rows = MatchDataPool::MZ_EndRow - MatchDataPool::MZ_StartRow + 1;
    const int32_t columns = MatchDataPool::MZ_EndColumn - MatchDataPool::MZ_StartColumn + 1;
    // The test keeps a negative extent from being cast to a huge unsigned size.
    if (rows > 0 && columns > 0) candidates.reserve(static_cast<std::size_t>(rows * columns));
    for (int32_t r = MatchDataPool::MZ_EndRow; r >= MatchDataPool::MZ_StartRow; --r) {
        for (int32_t c = MatchDataPool::MZ_StartColumn; c <= MatchDataPool::MZ_EndColumn; ++c) {
            const std::shared_ptr<Pieces>& pieces = level->piecesInCell(c, r);
            // A candidate must be a plain colored piece that can be combined, in a cell whose
            // elements do not forbid a normal match and that is not under a curtain.
            if (!pieces || !pieces->isBaseColorTypePieces() || !pieces->couldBeCombine()) continue;
            const auto& cell = level->_items(c, r);
            if (cell && cell->isHaveForbidPiecesNormalMatch()) continue;
            if (level->isUnderCurtain(c, r)) continue;
            candidates.push_back(&pieces);
        }
    }
    // With nothing to change, the leftover steps are dropped without score. Leaving them would
    // keep handleComplete false for good on a board that offers no candidate.
    if (candidates.empty()) {
        level->RemainStep = 0;
        return;
    }
    level->RemainStep -= 1;
    const PiecesEffectType special = drawSpecial();
    const auto count = static_cast<int32_t>(candidates.size());
    const int32_t drawn = MatchDataPool::RandomInt(0, count - 1);
    // Copies the shared pointer, so the choice no longer depends on the grid cell it was read
    // from.
    std::shared_ptr<Pieces> chosen = *candidates[static_cast<std::size_t>(drawn)];
    if (FirstSelectPiecesType != PiecesType_None) {
        for (int32_t k = 0; k < count; ++k) {
            // Starts at the drawn entry and wraps round, so with 5 candidates and a draw of 3 the
            // order is 3, 4, 0, 1, 2. If no candidate has the wanted type, the random choice
            // stands.
            const std::shared_ptr<Pieces>& candidate = *candidates[static_cast<std::size_t>((drawn + k) % count)];
            if (candidate->PiecesType == FirstSelectPiecesType) {
                chosen = candidate;
                break;
            }
        }
    }
    chosen->changePiecesEffect(special);
    MsgDispatch::getInstance().postMsg(Msg_StepToEffect, std::make_shared<MsgStepToEffect>(chosen));
    if (MatchConfig::Cof_StepToEffectFlyTime < kInstantFlight)
        completeStepChange(chosen);
    else
        waitCompleteChangeList.emplace_back(chosen, MatchConfig::Cof_StepToEffectFlyTime);
}

void StepClearControl::update(float dTime) {
    for (auto it = waitCompleteChangeList.begin(); it != waitCompleteChangeList.end();) {
        // The frame time must be in the same unit as the configured flight time. A flight of 0.5
        // with frames of 0.2 lands on the third update.
        it->second -= dTime;
        if (it->second > 0.0f) {
            ++it;
            continue;
        }
        // The copy keeps the piece alive after its entry is erased. The completion below must not
        // add to this list, because growth of the vector would invalidate the iterator.
        const auto pieces = it->first;
        it = waitCompleteChangeList.erase(it);
        completeStepChange(pieces);
    }
}

bool StepClearControl::handleComplete() { return level->RemainStep == 0 && waitCompleteChangeList.empty(); }

// Without a director or a piece nothing happens. Without a match control the mark and the score
// are still granted, but nothing fires.
void StepClearControl::completeStepChange(const std::shared_ptr<Pieces>& pieces) {
    auto* director = GameDirector::getInstanceIfExists();
    if (!director || !pieces) return;
    if (auto customMark = director->getCustomMarkControl())
        customMark->tryCollectMarkWithFixedPieces(pieces, CustomMarkCollect_StepChange);
    if (auto score = director->getScoreControl()) score->clearStepGetScore(pieces->Column, pieces->Row);
    const auto matchControl = director->getMatchControl();
    if (!matchControl) return;
    if (level->_items.contains(pieces->Column, pieces->Row)) {
        const auto& cell = level->_items(pieces->Column, pieces->Row);
        // An element on top of the piece is hit first, and the piece fires only if that element
        // has left its idle match state.
        if (cell && cell->isHaveTopOrderItem()) {
            const auto top = cell->getTopOrderItem();
            matchControl->itemIntoMatchStart(top, std::make_shared<MatchInfoDef>(MatchType_StepToEffect));
            // An element that did not react keeps the special under it, unfired.
            if (top->isMatchStateNone()) return;
        }
    }
    matchControl->piecesIntoAutoMatch(pieces);
}

}  // namespace MatchThree
