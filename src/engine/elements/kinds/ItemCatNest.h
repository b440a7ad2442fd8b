#pragma once
// A cat nest filling a cell. A hit that reaches a nest holding its cat sends the cat into hiding
// (the hit entry does that); otherwise it wears down like snow.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemCatNest : public ItemPolicyBase {
public:
    ItemCatNest(int32_t level, bool existCat);
    static const ItemPolicy Policy;

    bool ExistCat;
};

}  // namespace MatchThree
