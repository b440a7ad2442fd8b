#pragma once
// White chocolate filling a cell: answers and times as black chocolate, with its settings; it
// grows and spreads by its own rules.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemWhiteChoc : public ItemPolicyBase {
public:
    explicit ItemWhiteChoc(int32_t level);

    // Set by the spreading control while the growth or spread animates.
    bool IsGrowing = false;
};

}  // namespace MatchThree
