#pragma once
// Ice under a piece: worn down by effects and by matches of the piece above it.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemIceCake : public ItemPolicyBase {
public:
    explicit ItemIceCake(int32_t level);
    static const ItemPolicy Policy;
};

}  // namespace MatchThree
