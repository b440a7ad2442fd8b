#pragma once
// A drill over two cells: the reality and the cell one step on in its direction. Hits never
// reach it; its control counts collected pieces of its colour down and then strikes.

#include <cstdint>
#include <memory>

#include "engine/elements/kinds/ItemMultiLink.h"

namespace MatchThree {

class ItemDrill : public ItemMultiLink {
public:
    ItemDrill(const std::shared_ptr<ItemDrill>& reality, DirectionTypeEnum directionType, PiecesType collectType,
              int32_t collectCount, int32_t collectSort);

    DirectionTypeEnum DirectionType;
    // The unit step of DirectionType; (0, 0) for a value that names no direction.
    CoordinateInt Direction;
    PiecesType CollectType;
    // Pieces of CollectType still needed before the drill strikes.
    int32_t CollectCount;
    // Its order among the drills.
    int32_t CollectSort;

    bool getBreakJamSpread() const override { return true; }
    float itemMatchProcessTime() const override;
};

}  // namespace MatchThree
