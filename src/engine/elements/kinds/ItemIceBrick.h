#pragma once
// An ice brick over a piece: holds and hides the piece; colour-bomb matches beside it hit it.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemIceBrick : public ItemPolicyBase {
public:
    explicit ItemIceBrick(int32_t level);
    static const ItemPolicy Policy;
};

}  // namespace MatchThree
