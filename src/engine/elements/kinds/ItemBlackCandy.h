#pragma once
// Black candy filling a cell. Hits bring it down to 0, where it waits, idle, until its control
// matches the candies that belong together.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemBlackCandy : public ItemPolicyBase {
public:
    explicit ItemBlackCandy(int32_t level);
    static const ItemPolicy Policy;

    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
