/*
 * A box in linked parts that pass their hits to one reality object, which holds the door, the
 * level and the broken-id history. A hit opens the door first and wears the level with what is
 * left.
 */
#include "engine/elements/kinds/ItemBowling.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

ItemBowling::ItemBowling(const std::shared_ptr<ItemBowling>& reality, SquareCornerTypeEnum cornerType)
    : ItemMultiLink(ItemType_Bowling, BowlingNum) {
    joinElement(Ele_Bowling, reality, cornerType);
    MatchBaseScore = MatchConfig::Cof_Score_ItemBowling;
    // Linked parts need no history, since they forward their hits.
    if (isReality()) createBrokenIDHistory(BowlingNum);
}

float ItemBowling::itemMatchProcessTime() const { return MatchConfig::Cof_MatchTime_ItemBowlingBox; }

bool ItemBowling::itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) {
    if (!isReality()) return RealityObject->itemMatchDecreaseLevel(decreaseLevel, matchInfo);
    if (!doorOpen) {
        // Opening the door uses one level of the hit; a hit of one level does nothing more.
        doorOpen = true;
        // On a closed door a hit of 3 goes on with 2, while a hit of 1 stops here before its match
        // id is looked at.
        if (--decreaseLevel <= 0) {
            MatchRecoverState = MatchRecover_Ing;
            MatchRecoverTime = MatchConfig::Cof_MatchTime_ItemBowlingDoor;
            return true;
        }
    }
    if (ItemLevel() <= 0) return false;
    // A refused id costs no level.
    if (!acceptMatchID(matchInfo)) return false;
    wearSharedLevel(decreaseLevel);
    return true;
}

}  // namespace MatchThree
