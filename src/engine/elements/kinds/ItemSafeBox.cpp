/*
 * Forwards a hit on any cell to the reality, where wearSharedLevel lowers the shared level and
 * picks recovery or matching.
 */
#include "engine/elements/kinds/ItemSafeBox.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

ItemSafeBox::ItemSafeBox(const std::shared_ptr<ItemSafeBox>& reality, int32_t level, SquareCornerTypeEnum cornerType)
    : ItemMultiLink(ItemType_SafeBox, level) {
    joinElement(Ele_SafeBox, reality, cornerType);
    MatchBaseScore = MatchConfig::Cof_Score_ItemSafeBox;
}

float ItemSafeBox::itemMatchProcessTime() const { return MatchConfig::Cof_MatchTime_ItemSafeBox; }

float ItemSafeBox::itemMatchRecoverTime() const { return MatchConfig::Cof_MatchTime_ItemSafeBox; }

bool ItemSafeBox::itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) {
    if (!isReality()) return RealityObject->itemMatchDecreaseLevel(decreaseLevel, matchInfo);
    // A box already at 0 refuses the hit, so its cells aren't sent into Matching again. No match
    // id is checked, so each accepted call takes levels.
    if (ItemLevel() <= 0) return false;
    wearSharedLevel(decreaseLevel);
    return true;
}

}  // namespace MatchThree
