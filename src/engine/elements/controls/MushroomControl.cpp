/*
 * Matches all mushrooms of the match zone together once none of them is above level 1 or
 * recovering. The check runs at the end of a turn or, with the immediate setting, on each update.
 * A successful match empties the record of these mushrooms and starts the wait that holds the
 * turn.
 */
#include "engine/elements/controls/MushroomControl.h"

#include "engine/elements/kinds/ItemMushroom.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/MsgCatalogue.h"

namespace MatchThree {

void MushroomControl::update(float dTime) {
    if (waitTime > 0.0f) waitTime -= dTime;
    if (MatchConfig::Cof_MushroomCollectImmediately) checkMushroomWholeMatch();
}

bool MushroomControl::checkMushroomWholeMatch() {
    const auto& record = elementRecord(*level, Ele_Mushroom);
    if (record.empty()) return false;
    auto inZone = [this](const BlockBase& mushroom) {
        return level->isMatchZoneColumnRow(mushroom.Column, mushroom.Row, true);
    };
    for (const auto& mushroom : record) {
        // One unready mushroom blocks the rest: levels 1, 1 and 2 match nothing, while 1, 1 and 1
        // all match. Mushrooms outside the zone neither block nor match.
        if (inZone(*mushroom) && (mushroom->ItemLevel() > 1 || !mushroom->isMatchRecoverStateNone())) return false;
    }
    wholeMatchList.clear();
    for (const auto& block : record) {
        auto mushroom = std::dynamic_pointer_cast<ItemMushroom>(block);
        if (!mushroom || !inZone(*mushroom)) continue;
        mushroom->MatchState = MatchState_Matching;
        mushroom->MatchProcessTime = MatchConfig::Cof_MatchTime_ItemMushroom;
        wholeMatchList.push_back(mushroom);
    }
    if (wholeMatchList.empty()) return false;
    // Removal waits for a loop of its own, because it changes the record that the loop above walks
    // through.
    for (const auto& mushroom : wholeMatchList) level->removeElementRecord(mushroom);
    MsgDispatch::getInstance().postMsg(Msg_MushroomWholeMatch, std::make_shared<MsgMushroomWholeMatch>(wholeMatchList));
    wholeMatchList.clear();
    waitTime = MatchConfig::Cof_MatchTime_ItemMushroom;
    // The mushrooms left the record: only the wait ends a rest now.
    wake();
    return true;
}

}  // namespace MatchThree
