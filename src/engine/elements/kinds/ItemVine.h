#pragma once
// A vine over a piece: holds the piece in place and forbids swapping it; only effects on its
// cell wear it down.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemVine : public ItemPolicyBase {
public:
    explicit ItemVine(int32_t level);
    static const ItemPolicy Policy;

    // Which way the vine is drawn; no rule reads it.
    bool DirectionLeft = true;
};

}  // namespace MatchThree
