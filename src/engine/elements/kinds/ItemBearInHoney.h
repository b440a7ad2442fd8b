#pragma once
// A bear under honey, filling its cell. Hits never reach it: its control collects it once the
// honey over it is gone.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemBearInHoney : public ItemPolicyBase {
public:
    explicit ItemBearInHoney(int32_t level);
    static const ItemPolicy Policy;
};

}  // namespace MatchThree
