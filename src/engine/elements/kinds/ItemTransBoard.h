#pragma once
// One cell of a conveyor. In every turn that used a step each conveyor chain moves the elements
// and piece of its cells one cell on; the item control links the cells when the level starts.

#include <cstdint>
#include <memory>

#include "engine/elements/kinds/ItemBase.h"

namespace MatchThree {

class ItemTransBoard : public ItemBase {
public:
    ItemTransBoard(int32_t column, int32_t row, DirectionTypeEnum direction, int32_t transColumn, int32_t transRow);

    // The direction the conveyor moves at this cell.
    DirectionTypeEnum Direction;
    // The cell this conveyor cell feeds.
    int32_t TransColumn;
    int32_t TransRow;
    // Already moved in the current conveyor step.
    bool HadTransOver = false;
    CornerTypeEnum CornerType = Corner_None;
    // The fed cell is no 4-neighbour: the chain jumps back to its start there.
    bool TransLongDistance = false;
    // The conveyor cell this one feeds. Weak: a conveyor may be a closed loop.
    std::weak_ptr<ItemTransBoard> TargetTransBoard;
};

}  // namespace MatchThree
