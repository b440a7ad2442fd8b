#pragma once
// The machine that feeds black chocolate onto the board. It is never hit; its control and the
// skills act on it directly.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemChocMachine : public ItemPolicyBase {
public:
    ItemChocMachine(int32_t column, int32_t row);
    static const ItemPolicy Policy;
};

}  // namespace MatchThree
