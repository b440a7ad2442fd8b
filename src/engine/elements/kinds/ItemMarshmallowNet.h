#pragma once
// A marshmallow net over a piece: holds the piece in place and forbids swapping it; only effects
// on its cell wear it down, and it never recovers.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemMarshmallowNet : public ItemPolicyBase {
public:
    explicit ItemMarshmallowNet(int32_t level);
    static const ItemPolicy Policy;

    // Set by the spreading control while the spread animates.
    bool IsGrowing = false;
};

}  // namespace MatchThree
