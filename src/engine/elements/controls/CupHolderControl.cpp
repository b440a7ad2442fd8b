/*
 * Sorts the recorded holders into groups once before the board starts, then looks on each update
 * for groups whose holders are all used up. Such a group is set matching, taken off the element
 * record, announced with one message and dropped from the map, so it cannot break twice.
 */
#include "engine/elements/controls/CupHolderControl.h"

#include <algorithm>

#include "engine/elements/kinds/ItemCupHolder.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/MsgCatalogue.h"

namespace MatchThree {

void CupHolderControl::readyBeforeInitChessBoard() {
    for (const auto& block : elementRecord(*level, Ele_CupHolder)) {
        if (auto holder = std::dynamic_pointer_cast<ItemCupHolder>(block))
            itemCupHolderGroupList[holder->GroupID].push_back(holder);
    }
}

void CupHolderControl::update(float /*dTime*/) {
    for (auto& [groupID, holders] : itemCupHolderGroupList) {
        // Levels 0, 2, 0 keep the group whole, while 0, 0, 0 break it.
        const bool broken = std::none_of(holders.begin(), holders.end(),
                                         [](const auto& holder) { return holder->ItemLevel() > 0; });
        if (!broken) continue;
        for (const auto& holder : holders) {
            holder->MatchState = MatchState_Matching;
            holder->MatchProcessTime = MatchConfig::Cof_MatchTime_ItemCupHolder;
            level->removeElementRecord(holder);
        }
        // The map is being walked here, so the erase waits until the loop is over.
        needRemoveGroupIDs.push_back(groupID);
        MsgDispatch::getInstance().postMsg(Msg_CupHolderBroken, std::make_shared<MsgCupHolderBroken>(groupID));
    }
    for (int32_t groupID : needRemoveGroupIDs) itemCupHolderGroupList.erase(groupID);
    needRemoveGroupIDs.clear();
}

}  // namespace MatchThree
