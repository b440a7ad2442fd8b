#pragma once
// A marshmallow lump under a piece: hit by effects and by matches of the piece above it. At
// level 0 it leaves at once (no match time); it grows a net over its piece by its control.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemMarshmallowLump : public ItemPolicyBase {
public:
    explicit ItemMarshmallowLump(int32_t level);
    static const ItemPolicy Policy;

    // Set by the spreading control while the growth animates.
    bool IsGrowing = false;
};

}  // namespace MatchThree
