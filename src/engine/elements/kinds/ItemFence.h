#pragma once
// A fence on one side of a cell; a cell may hold one fence per side, all in its list of
// other elements. Fences are hit directly by their control.

#include <cstdint>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/LiveCount.h"

namespace MatchThree {

class ItemFence : public ItemBase, public LiveCount<ItemFence> {
public:
    ItemFence(int32_t column, int32_t row, int32_t level, CoordinateInt directionType);

    // The unit step toward the side of the cell the fence closes.
    CoordinateInt DirectionType;

    float itemMatchProcessTime() const override;
};

}  // namespace MatchThree
