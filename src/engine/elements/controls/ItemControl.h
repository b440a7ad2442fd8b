#pragma once
// The always-present element control that moves the elements riding on pieces (flies and ice
// boxes) after their pieces, lets flies jump and split at the end of a turn, and runs the
// conveyor boards. The director calls its conveyor and fly checks itself.

#include <memory>

#include "engine/elements/controls/ElementControlBase.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class ItemBase;
class ItemFly;
class ItemTransBoard;

class ItemControl : public ElementControlBase {
public:
    using ElementControlBase::ElementControlBase;

    // Once per level, after the starting board: attaches riders and links the conveyors.
    void setItemsBeforeStart();
    void update(float dTime) override;
    // Runs every conveyor chain one cell; false when the level has no conveyor.
    bool checkTransBoard();
    bool checkFlyJump();
    bool checkFlyBreakDown();

    void setItemAttachWithPieces();
    void processTransBoard();
    void handleItemsChangeAfterDrop(float dTime);
    // Moves a rider onto its piece's cell and position; false for an element that rides nothing.
    bool updateItemAttachWithPieces(const std::shared_ptr<ItemBase>& item);
    bool randomGetFlyEnbaleToPos(const std::shared_ptr<ItemFly>& itemFly, CoordinateInt& enablePos);
    bool checkFlyEnableAtColumnRow(int32_t column, int32_t row) const;
    void transBoardRunWithFixedBoard(const std::shared_ptr<ItemTransBoard>& firstTB);
    // The first recorded board that feeds the cell, or null.
    std::shared_ptr<ItemTransBoard> getTransBoardWithTarget(int32_t transColumn, int32_t transRow) const;
};

}  // namespace MatchThree
