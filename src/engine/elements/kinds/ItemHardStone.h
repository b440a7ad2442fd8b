#pragma once
// A hard stone filling a cell: only effects wear it down, never a match beside it.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemHardStone : public ItemPolicyBase {
public:
    explicit ItemHardStone(int32_t level);
    static const ItemPolicy Policy;
};

}  // namespace MatchThree
