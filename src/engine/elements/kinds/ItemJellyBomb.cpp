/*
 * Joins a cell to a jelly bomb and routes hits to the reality, which holds the level and the
 * recovery.
 */
#include "engine/elements/kinds/ItemJellyBomb.h"

#include <algorithm>

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

ItemJellyBomb::ItemJellyBomb(const std::shared_ptr<ItemJellyBomb>& reality, SquareCornerTypeEnum cornerType)
    : ItemMultiLink(ItemType_JellyBomb, JellyBombLevel) {
    joinElement(Ele_JellyBomb, reality, cornerType);
}

float ItemJellyBomb::itemMatchRecoverTime() const { return MatchConfig::Cof_MatchRecoverTime_JellyBomb; }

bool ItemJellyBomb::itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) {
    // Forwarding comes first so that the recovery below starts on the reality and not on the cell
    // that was hit.
    if (!isReality()) return RealityObject->itemMatchDecreaseLevel(decreaseLevel, matchInfo);
    if (ItemLevel() <= 0) return false;
    // Clamped at 0: level 2 hit for 3 ends at 0, and later hits are refused.
    ItemLevel(std::max(0, ItemLevel() - decreaseLevel));
    // At 0 the bomb stays idle: its control starts the explosion.
    if (ItemLevel() > 0) itemIntoMatchRecover();
    return true;
}

}  // namespace MatchThree
