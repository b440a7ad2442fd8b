#pragma once
// Honey over a piece: holds and hides the piece and is hit by every match or effect beside it.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemHoney : public ItemPolicyBase {
public:
    explicit ItemHoney(int32_t level);
    static const ItemPolicy Policy;
};

}  // namespace MatchThree
