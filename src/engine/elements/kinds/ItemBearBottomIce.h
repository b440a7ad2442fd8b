#pragma once
// A bear frozen under the ice of a rectangle of cells; its level is its size. The first hit only
// finds it; its control decides when it is collected.

#include <cstdint>
#include <vector>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemBearBottomIce : public ItemPolicyBase {
public:
    explicit ItemBearBottomIce(int32_t level);
    static const ItemPolicy Policy;

    bool Rotate = false;
    // Width and height of the bear's area in cells.
    int32_t HoldColumn = 0;
    int32_t HoldRow = 0;
    bool beFound = false;

    // Anchors the bear at its top-left cell; the area extends right and down, upright L wide and
    // 2L high for a bear of size L, turned 2L wide and L high.
    void setPositionAndRotate(int32_t column, int32_t row, bool rotate);
    // The covered cells, column by column, each from the top down.
    const std::vector<CoordinateInt>& getHoldPositionList() const { return holdPositionList; }

    bool itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>& matchInfo) override;

private:
    std::vector<CoordinateInt> holdPositionList;
};

}  // namespace MatchThree
