#pragma once
// A mushroom filling a cell. Each hit takes exactly one level and never the last: its control
// matches all mushrooms together once they are ready.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemMushroom : public ItemPolicyBase {
public:
    explicit ItemMushroom(int32_t level);
    static const ItemPolicy Policy;

    bool isFishFirstMatchTarget() const override { return ItemLevel() > 1; }
    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
