/*
 * Applies strikes to fences on cell edges and runs each recorded fence through its timers. A
 * strike that lands takes one level and posts a match message. From then on update counts down the
 * recovery and match times stored on the fence itself, and takes a finished fence out of both its
 * cell and the level's record. The turn is held until every recorded fence is idle again.
 */
#include "engine/elements/controls/ItemFenceControl.h"

#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/messages/MsgCatalogue.h"

namespace MatchThree {

void ItemFenceControl::tryMatchItemFence(const std::shared_ptr<MatchInfoDef>& matchInfo, int32_t column, int32_t row,
                                         const CoordinateInt& diretionType) {
    if (!level || !level->FenceMatchEnable || !level->isMatchValidAtColumnRow(column, row)) return;
    const auto fence = level->getItemFence(column, row, diretionType);
    // A fence that is still matching or recovering, or has no level left, takes no hit and posts
    // no message.
    if (!fence || !fence->isMatchStateNone() || !fence->isMatchRecoverStateNone() || fence->ItemLevel() <= 0) return;
    if (!fence->itemMatchDecreaseLevel(1, nullptr)) return;
    const auto& message = ObjectCache::INS()._MsgItemMatch;
    message->matchItem = fence;
    message->matchType = matchInfo ? matchInfo->matchType : MatchType_None;
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, message);
    // The cached message object is used again for the next hit, so it is reset only once postMsg
    // has returned.
    message->Reset();
}

void ItemFenceControl::tryMatchItemFence(const std::shared_ptr<MatchInfoDef>& matchInfo, int32_t column, int32_t row,
                                         const std::vector<CoordinateInt>& diretionTypeList) {
    for (const CoordinateInt& side : diretionTypeList) tryMatchItemFence(matchInfo, column, row, side);
}

void ItemFenceControl::update(float dTime) {
    if (!level) return;
    auto* fences = level->getElementList(Ele_Fence);
    if (!fences) return;
    auto& record = *fences;
    // The index advances only when nothing was erased, because erase moves the next fence into
    // slot i.
    for (std::size_t i = 0; i < record.size();) {
        auto& fence = *record[i];
        if (!fence.isMatchRecoverStateNone()) {
            fence.MatchRecoverTime -= dTime;
            if (fence.MatchRecoverTime <= 0.0f) fence.MatchRecoverState = MatchRecover_None;
        }
        // Tested before the countdown below, so a fence gets one more update in MatchOver: with
        // 0.02 left and a dTime of 0.03 it turns MatchOver now and is erased on the next call.
        if (fence.MatchState == MatchState_MatchOver) {
            const auto item = std::dynamic_pointer_cast<ItemBase>(record[i]);
            if (MatchItem* items = cellItems(*level, fence.Column, fence.Row)) items->removeItem(item);
            record.erase(record.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (fence.MatchState == MatchState_Matching) {
            fence.MatchProcessTime -= dTime;
            if (fence.MatchProcessTime <= 0.0f) fence.MatchState = MatchState_MatchOver;
        }
        ++i;
    }
}

bool ItemFenceControl::handleComplete() {
    if (!level) return true;
    for (const auto& fence : elementRecord(*level, Ele_Fence)) {
        if (!fence->isMatchStateNone() || !fence->isMatchRecoverStateNone()) return false;
    }
    return true;
}

}  // namespace MatchThree
