#pragma once
// A cup holder filling a cell, one of a group. Each hit takes exactly one level down to 0, where
// it stays until its control breaks the whole group.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemCupHolder : public ItemPolicyBase {
public:
    ItemCupHolder(int32_t level, int32_t groupID);
    static const ItemPolicy Policy;

    int32_t GroupID;

    bool isFishFirstMatchTarget() const override { return isMatchStateNone() && ItemLevel() > 0; }
    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
