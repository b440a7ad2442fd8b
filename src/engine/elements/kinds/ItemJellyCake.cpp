/*
 * Joins a cell to a jelly cake and wears down that cell's own level, since the class overrides the
 * shared level of ItemMultiLink.
 */
#include "engine/elements/kinds/ItemJellyCake.h"

#include <algorithm>

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

ItemJellyCake::ItemJellyCake(const std::shared_ptr<ItemJellyCake>& reality, SquareCornerTypeEnum cornerType)
    : ItemMultiLink(ItemType_JellyCake, JellyCakeCellLevel) {
    joinElement(Ele_JellyCake, reality, cornerType);
    MatchBaseScore = MatchConfig::Cof_Score_ItemJellyCake;
}

float ItemJellyCake::itemMatchRecoverTime() const { return MatchConfig::Cof_MatchRecoverTime_JellyCake; }

bool ItemJellyCake::itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>&) {
    // A cell starts at 2, so two hits of 1 empty it; after that it refuses hits while the other
    // cells still accept them.
    if (ItemLevel() <= 0) return false;
    ItemLevel(std::max(0, ItemLevel() - decreaseLevel));
    // A cell that reached 0 is still idle, so it recovers too.
    itemIntoMatchRecover();
    return true;
}

}  // namespace MatchThree
