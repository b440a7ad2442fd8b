#pragma once
// The end of a flow line of drop model 2: no piece flows on out of this cell.

#include <cstdint>

#include "engine/elements/kinds/ItemBase.h"

namespace MatchThree {

class ItemRoadFinal : public ItemBase {
public:
    ItemRoadFinal(int32_t column, int32_t row);
};

}  // namespace MatchThree
