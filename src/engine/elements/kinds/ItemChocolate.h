#pragma once
// Black chocolate filling a cell. It spreads at the end of a turn in which none was hit; every
// match or effect beside it hits it, whatever the effect.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemChocolate : public ItemPolicyBase {
public:
    explicit ItemChocolate(int32_t level);
    static const ItemPolicy Policy;

    // Set by the spreading control while the growth or spread animates.
    bool IsGrowing = false;
};

}  // namespace MatchThree
