/*
 * Places a fence on one side of a cell with its own level, and takes its match time from
 * MatchConfig.
 */
#include "engine/elements/kinds/ItemFence.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

ItemFence::ItemFence(int32_t column, int32_t row, int32_t level, CoordinateInt directionType)
    : ItemBase(ItemType_Fence, level), DirectionType(directionType) {
    ElementType(Ele_Fence);
    Column = column;
    Row = row;
}

float ItemFence::itemMatchProcessTime() const { return MatchConfig::Cof_MatchTime_ItemFence; }

}  // namespace MatchThree
