#pragma once
// A wood box filling a cell: answers and times exactly as snow, with the snow's settings.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemWoodBox : public ItemPolicyBase {
public:
    explicit ItemWoodBox(int32_t level);
};

}  // namespace MatchThree
