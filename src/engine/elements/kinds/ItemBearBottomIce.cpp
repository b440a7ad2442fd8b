/*
 * Lays a bear out over cells counted from its level and records the hit that finds it. Hits leave
 * the level alone, so the size does not shrink.
 */
#include "engine/elements/kinds/ItemBearBottomIce.h"

#include <utility>

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

constinit const ItemPolicy ItemBearBottomIce::Policy{
    .score = [] { return MatchConfig::Cof_Score_ItemBearBottomIce; },
};

ItemBearBottomIce::ItemBearBottomIce(int32_t level)
    : ItemPolicyBase(ItemType_BearBottomIce, Ele_BearBottomIce, level, Policy) {}

void ItemBearBottomIce::setPositionAndRotate(int32_t column, int32_t row, bool rotate) {
    Column = column;
    Row = row;
    Rotate = rotate;
    // Cleared first, so placing the bear again replaces its old cells.
    holdPositionList.clear();
    const int32_t size = ItemLevel();
    HoldColumn = size;
    HoldRow = 2 * size;
    if (rotate) std::swap(HoldColumn, HoldRow);
    // Rows decrease downwards: size 1 upright at (3, 5) holds (3, 5) and (3, 4); turned, it holds
    // (3, 5) and (4, 5).
    for (int32_t i = 0; i < HoldColumn; ++i)
        for (int32_t j = 0; j < HoldRow; ++j) holdPositionList.emplace_back(column + i, row - j);
}

bool ItemBearBottomIce::itemMatchDecreaseLevel(int32_t, const std::shared_ptr<MatchInfoDef>&) {
    if (beFound) return false;
    beFound = true;
    return true;
}

}  // namespace MatchThree
