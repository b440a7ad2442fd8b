/*
 * Turns eggs ready to hatch into colour-B pieces. checkEggBrood() gathers the candidates, shares
 * them out among the eggs and puts the changed pieces into broodPiecesList, which update() empties
 * as their hold times run out. handleComplete() stays false until that list is empty and waitTime
 * has run down.
 */
#include "engine/elements/controls/EggControl.h"

#include <algorithm>

#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/ElementMessages.h"

namespace MatchThree {

void EggControl::update(float dTime) {
    if (waitTime > 0.0f) waitTime -= dTime;
    releaseDuePieces(broodPiecesList, dTime, waitTime);
    if (MatchConfig::Cof_EggBroodImmediately) checkEggBrood();
}

bool EggControl::checkEggBrood() {
    if (elementRecord(*level, Ele_Egg).empty()) return false;
    hadSetReplaceList.clear();
    couldReplaceList.clear();
    bool hatched = false;
    bool candidatesFound = false;
    for (const auto& egg : recordsOf<ItemEgg>(*level, Ele_Egg)) {
        if (!egg->isBroodEnable()) continue;
        replaceList.clear();
        // The board is scanned once per call, and only if some egg can hatch. Pieces taken by an
        // earlier egg therefore remain in the list, and hadSetReplaceList keeps them from being
        // taken again.
        if (!candidatesFound) {
            findPiecesForEggBrood(couldReplaceList);
            candidatesFound = true;
        }
        // With EggCreateNum 3, two eggs and five candidates, the first egg takes three pieces and
        // the second takes two, its third turn finding none.
        for (int32_t turn = 0; turn < level->EggCreateNum && !couldReplaceList.empty(); ++turn) {
            const int32_t index = rotatingScanOver(couldReplaceList, [this](const auto& pieces) {
                return std::find(hadSetReplaceList.begin(), hadSetReplaceList.end(), pieces) == hadSetReplaceList.end();
            });
            if (index < 0) continue;
            const auto& pieces = couldReplaceList[static_cast<std::size_t>(index)];
            replaceList.push_back(pieces);
            hadSetReplaceList.push_back(pieces);
        }
        const float holdTime = MatchConfig::Cof_EggBroodImmediately ? MatchConfig::Cof_EggBroodWaitTime : 0.0f;
        for (const auto& pieces : replaceList) {
            pieces->PiecesType = PiecesType_B;
            holdPieces(*pieces);
            broodPiecesList.emplace_back(pieces, holdTime);
            wake();
        }
        // This also happens when no piece was found: the egg still returns to full level, posts an
        // empty list and counts as hatched.
        egg->NeedBrood = false;
        egg->ItemLevel(egg->getMaxLevel());
        MsgDispatch::getInstance().postMsg(Msg_ItemEggBrood, std::make_shared<MsgItemEggBrood>(egg, std::move(replaceList)));
        // The list was moved from, so clearing it brings it back to a known state.
        replaceList.clear();
        hatched = true;
    }
    couldReplaceList.clear();
    hadSetReplaceList.clear();
    return hatched;
}

void EggControl::findPiecesForEggBrood(std::vector<std::shared_ptr<Pieces>>& candidates) {
    for (int32_t column = MatchDataPool::MZ_StartColumn; column <= MatchDataPool::MZ_EndColumn; ++column) {
        for (int32_t row = MatchDataPool::MZ_StartRow; row <= MatchDataPool::MZ_EndRow; ++row) {
            const auto pieces = level->getPiecesWithPos(column, row);
            // Only plain coloured pieces at rest qualify. Pieces already of colour B are left out,
            // since changing them would have no effect.
            if (!pieces || !pieces->isMatchStateNone() || pieces->BeInSwapping || pieces->BeInCombining ||
                pieces->isBeEffectMatchLocked() || !pieces->isBaseColorTypePieces() || pieces->PiecesType == PiecesType_B ||
                !pieces->isEffectNone())
                continue;
            const MatchItem* stack = cellItems(*level, column, row);
            // A piece beneath a top element is passed over too.
            if ((stack && stack->isHaveTopOrderItem()) || !level->isMatchValidAtColumnRow(column, row)) continue;
            candidates.push_back(pieces);
        }
    }
}

}  // namespace MatchThree
