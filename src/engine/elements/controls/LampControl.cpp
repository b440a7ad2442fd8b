/*
 * Raises lamps whose recovery countdown has run out. The growth check only sets a flag;
 * runFlaggedGrowths later acts on it, and each lamp that rises is locked, put on the growing list
 * with its timer and announced in one shared message.
 */
#include "engine/elements/controls/LampControl.h"

#include "engine/elements/kinds/ItemLamp.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/MsgCatalogue.h"

namespace MatchThree {

bool LampControl::runFlaggedGrowths() {
    if (!lampNeedUpgrade) return false;
    const bool acted = tryLampAutoUpgrade();
    // The flag is cleared even if no lamp rose, so the attempt is not repeated until a new check
    // sets it.
    lampNeedUpgrade = false;
    return acted;
}

bool LampControl::tryLampAutoUpgrade() {
    happenUpgradeList.clear();
    for (const auto& element : elementRecord(*level, Ele_Lamp)) {
        auto lamp = std::dynamic_pointer_cast<ItemLamp>(element);
        if (!lamp || !isInPlay(*lamp)) continue;
        lamp->decreaseRecoverCountDown();
        if (lamp->getRecoverCountDown() > 0) continue;
        // The countdown restarts before the upgrade is tried, so a lamp that cannot rise also
        // waits a full round again.
        lamp->resetRecoverCountDown();
        if (!lamp->tryUpgrade()) continue;
        happenUpgradeList.push_back(lamp);
        // Immune while it lights up, like growing chocolate; the timer's end releases the lock.
        lamp->increaseBeMatchLock();
        growingList.push_back({lamp, MatchConfig::Cof_MatchTime_ItemLamp});
    }
    if (happenUpgradeList.empty()) return false;
    waitTime = MatchConfig::Cof_MatchTime_ItemLamp;
    wake();
    MsgDispatch::getInstance().postMsg(Msg_LampAutoUpgrade, std::make_shared<MsgLampAutoUpgrade>(happenUpgradeList));
    happenUpgradeList.clear();
    return true;
}

}  // namespace MatchThree
