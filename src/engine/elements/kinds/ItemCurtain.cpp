/*
 * Stores a curtain's corner cell, size, colour and count.
 */
#include "engine/elements/kinds/ItemCurtain.h"

namespace MatchThree {

// At column 2, row 8, 3 wide and 2 high, it covers columns 2 to 4 and rows 7 to 8.
ItemCurtain::ItemCurtain(int32_t column, int32_t row, int32_t width, int32_t height, PiecesType collectType,
                         int32_t collectCount)
    : ItemBase(ItemType_Curtain, 1), Width(width), Height(height), CollectType(collectType),
      CollectCount(collectCount) {
    ElementType(Ele_Curtain);
    Column = column;
    Row = row;
}

}  // namespace MatchThree
