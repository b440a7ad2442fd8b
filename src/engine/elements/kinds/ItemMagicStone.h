#pragma once
// A magic stone filling a cell. Hits take one level each down to 1; the hit at level 1 latches
// its magic, and it refuses hits until the engine's magic effect clears the latch.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemMagicStone : public ItemPolicyBase {
public:
    ItemMagicStone(int32_t level, DirectionTypeEnum directionType);
    static const ItemPolicy Policy;

    DirectionTypeEnum Direction;
    bool NeedShowMagic = false;

    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;
};

}  // namespace MatchThree
