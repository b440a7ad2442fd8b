/*
 * Fills in a conveyor cell's position, direction and fed coordinates; TargetTransBoard stays empty
 * until the cells are linked.
 */
#include "engine/elements/kinds/ItemTransBoard.h"

namespace MatchThree {

ItemTransBoard::ItemTransBoard(int32_t column, int32_t row, DirectionTypeEnum direction, int32_t transColumn,
                               int32_t transRow)
    : ItemBase(ItemType_TransBoard, 0), Direction(direction), TransColumn(transColumn), TransRow(transRow) {
    ElementType(Ele_TransBoard);
    Column = column;
    Row = row;
}

}  // namespace MatchThree
