#pragma once
// A double box under a cell: a piece collected for its colour mission on this cell counts twice.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemDoubleBox : public ItemPolicyBase {
public:
    ItemDoubleBox(int32_t column, int32_t row);
    static const ItemPolicy Policy;
};

}  // namespace MatchThree
