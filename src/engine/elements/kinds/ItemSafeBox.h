#pragma once
// A safe box over four cells sharing the reality's level (from the level file). A hit on any cell
// acts on the reality; at 0 all four cells are matched together.

#include <cstdint>
#include <memory>

#include "engine/elements/kinds/ItemMultiLink.h"

namespace MatchThree {

class ItemSafeBox : public ItemMultiLink {
public:
    ItemSafeBox(const std::shared_ptr<ItemSafeBox>& reality, int32_t level, SquareCornerTypeEnum cornerType);

    bool itemNeedEffectMatch() const override { return true; }
    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;
    float itemMatchRecoverTime() const override;
    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
