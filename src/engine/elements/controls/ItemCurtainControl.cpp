/*
 * Counts collected pieces towards curtains and removes a curtain once its CollectCount has run
 * out. Update takes each curtain from no match state through Matching to MatchOver and then drops
 * it from the level's record, one stage per frame. handleComplete reports unfinished work while a
 * curtain is in one of these stages or delayFrame is running, and completeCurtainDestroy can cut
 * the Matching stage short.
 */
#include "engine/elements/controls/ItemCurtainControl.h"

#include "engine/elements/kinds/ItemCurtain.h"
#include "engine/elements/controls/CollectorCounting.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/turn/MatchChain.h"

namespace MatchThree {

void ItemCurtainControl::completePiecesCollect(const std::shared_ptr<Pieces>& pieces) {
    if (level && pieces) countCollectedPieces<ItemCurtain>(*level, Ele_Curtain, *pieces);
}

void ItemCurtainControl::completePiecesCollectWithChain(MatchChain& chain) {
    if (!level) return;
    countCollectedChain(*level, Ele_Curtain, chain, [this](const auto& pieces) { completePiecesCollect(pieces); });
}

void ItemCurtainControl::update(float dTime) {
    if (!level) return;
    // Lowered before the curtains are handled, so a delay set by a removal below lasts until the
    // next update.
    if (delayFrame > 0) --delayFrame;
    auto* record = level->getElementList(Ele_Curtain);
    if (!record) return;
    for (std::size_t i = 0; i < record->size();) {
        auto& curtain = *(*record)[i];
        const auto* typed = dynamic_cast<const ItemCurtain*>(&curtain);
        // The stages are exclusive branches, so even a match time of 0 takes three updates: one to
        // start, one to end and one to remove.
        if (curtain.isMatchStateNone() && typed && typed->CollectCount <= 0) {
            curtain.MatchState = MatchState_Matching;
            curtain.MatchProcessTime = MatchConfig::Cof_MatchTime_ItemCurtain;
        } else if (curtain.MatchState == MatchState_MatchOver) {
            // Its cells are playable again: only recorded curtains cover cells.
            record->erase(record->begin() + static_cast<std::ptrdiff_t>(i));
            delayFrame = 1;
            // The next curtain has moved into index i, so i must not be raised or that curtain
            // would miss this frame.
            continue;
        } else if (curtain.MatchState == MatchState_Matching) {
            curtain.MatchProcessTime -= dTime;
            if (curtain.MatchProcessTime <= 0.0f) curtain.MatchState = MatchState_MatchOver;
        }
        ++i;
    }
}

bool ItemCurtainControl::handleComplete() {
    if (delayFrame > 0) return false;
    if (!level) return true;
    const auto* record = level->getElementList(Ele_Curtain);
    if (!record) return true;
    for (const auto& block : *record) {
        const auto* curtain = dynamic_cast<const ItemCurtain*>(block.get());
        // A curtain with nothing left to collect counts as busy even before update has started its
        // match, so the turn cannot finish in between.
        if (!block->isMatchStateNone() || (curtain && curtain->CollectCount <= 0)) return false;
    }
    return true;
}

void ItemCurtainControl::completeCurtainDestroy(uint64_t curtainId) {
    if (!level) return;
    const auto* record = level->getElementList(Ele_Curtain);
    if (!record) return;
    for (const auto& curtain : *record) {
        // Other states are ignored, so a late or repeated call changes nothing. The curtain stays
        // in the record until the next update removes it.
        if (curtain->ObjUUID() == curtainId && curtain->MatchState == MatchState_Matching) {
            curtain->MatchProcessTime = 0.0f;
            curtain->MatchState = MatchState_MatchOver;
            return;
        }
    }
}

}  // namespace MatchThree
