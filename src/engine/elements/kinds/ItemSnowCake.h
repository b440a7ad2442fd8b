#pragma once
// Snow filling a cell in place of a piece: worn down by effects and by matches beside it.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemSnowCake : public ItemPolicyBase {
public:
    explicit ItemSnowCake(int32_t level);
    static const ItemPolicy Policy;
};

}  // namespace MatchThree
