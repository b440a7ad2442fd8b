#pragma once
// One end of a portal: pieces go in at the entrance and come out at the exit. During a transfer
// of drop model 1 both ends carry the piece and the elements travelling with it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/kinds/ItemBase.h"

namespace MatchThree {

class Pieces;

class ItemTransmit : public ItemBase {
public:
    ItemTransmit(int32_t column, int32_t row, int32_t partnerColumn, int32_t partnerRow, ItemTransmitTypeEnum type);

    // The element id follows the end: Ele_Transmit_In or Ele_Transmit_Out.
    MyElement ElementType() const override;
    using ItemBase::ElementType;

    ItemTransmitTypeEnum TransmitType;
    // The cell of the other end.
    int32_t PartnerColumn;
    int32_t PartnerRow;
    // On the exit the real piece that comes out; on the entrance a copy that leaves for the view.
    std::shared_ptr<Pieces> TransmitingPieces;
    bool IsTransmiting = false;
    bool IsShowOnChessboard = true;

    void addTransmitingItem(const std::shared_ptr<ItemBase>& item) { transmitingItemList.push_back(item); }
    void removeTransmitingItem(const std::shared_ptr<ItemBase>& item);
    void clearTransmitingItems() { transmitingItemList.clear(); }
    // The first travelling element of that kind, or null.
    std::shared_ptr<ItemBase> getFixedTransmitingItem(ItemTypeEnum itemType) const;
    const std::vector<std::shared_ptr<ItemBase>>& getAllTransmitingItem() const { return transmitingItemList; }

private:
    std::vector<std::shared_ptr<ItemBase>> transmitingItemList;
};

}  // namespace MatchThree
