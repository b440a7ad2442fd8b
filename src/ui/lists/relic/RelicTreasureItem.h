#pragma once
// The contents a relic cell can show: the player row and the two separator lines.

#include "platform/core/Component.h"
#include "ui/lists/relic/RelicTreasureCellData.h"

namespace RelicTreasureSrcoll {

class RelicTreasureItem : public platform::Component {
public:
    // Shows the record; a null record changes nothing.
    virtual void UpdataCardData(const RelicTreasureCellData* /*relicTreasureCellData*/) {}
    // The height of the item's rectangle.
    float height() const;
};

// The line below the rewarded ranks.
class RelicTreasureRewardLineCell : public RelicTreasureItem {};

// The line below the unranked members.
class RelicTreasureJoinLineCell : public RelicTreasureItem {};

}  // namespace RelicTreasureSrcoll
