/*
 * Joins a cell to a fruit dish and passes hits to wearSharedLevel, which lowers the level held by
 * the reality.
 */
#include "engine/elements/kinds/ItemFruitDish.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

ItemFruitDish::ItemFruitDish(const std::shared_ptr<ItemFruitDish>& reality, SquareCornerTypeEnum cornerType)
    : ItemMultiLink(ItemType_FruitDish, FruitDishLevel) {
    joinElement(Ele_FruitDish, reality, cornerType);
}

float ItemFruitDish::itemMatchProcessTime() const { return MatchConfig::Cof_MatchTime_ItemFruitDish; }

float ItemFruitDish::itemMatchRecoverTime() const { return MatchConfig::Cof_MatchRecoverTime_FruitDish; }

bool ItemFruitDish::itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>&) {
    if (ItemLevel() <= 0) return false;
    // From level 8 a hit of 1 leaves 7 and recovers this cell; reaching 0 sends the whole dish
    // into matching.
    wearSharedLevel(decreaseLevel);
    return true;
}

}  // namespace MatchThree
