#pragma once
// Popping candy filling a cell; flying fish do not seek it out.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemPoppingCandy : public ItemPolicyBase {
public:
    explicit ItemPoppingCandy(int32_t level);
    static const ItemPolicy Policy;
};

}  // namespace MatchThree
