/*
 * Stamps the cell and element id on an item of level 0.
 */
#include "engine/elements/kinds/ItemRoadFinal.h"

namespace MatchThree {

ItemRoadFinal::ItemRoadFinal(int32_t column, int32_t row) : ItemBase(ItemType_RoadFinal, 0) {
    ElementType(Ele_RoadFinal);
    Column = column;
    Row = row;
}

}  // namespace MatchThree
