/*
 * Holds one end of a portal and the elements travelling through it, which can be looked up by kind
 * or removed singly.
 */
#include "engine/elements/kinds/ItemTransmit.h"

#include <algorithm>

#include "engine/foundation/Pieces.h"

namespace MatchThree {

ItemTransmit::ItemTransmit(int32_t column, int32_t row, int32_t partnerColumn, int32_t partnerRow,
                           ItemTransmitTypeEnum type)
    : ItemBase(ItemType_Transmit, 0), TransmitType(type), PartnerColumn(partnerColumn), PartnerRow(partnerRow) {
    Column = column;
    Row = row;
}

// Worked out from TransmitType on each call, so the constructor sets no id.
MyElement ItemTransmit::ElementType() const {
    return TransmitType == TransmitType_In ? Ele_Transmit_In : Ele_Transmit_Out;
}

void ItemTransmit::removeTransmitingItem(const std::shared_ptr<ItemBase>& item) {
    // Compares pointers, not contents. At most one entry goes per call, and an item that isn't
    // listed is ignored.
    auto it = std::find(transmitingItemList.begin(), transmitingItemList.end(), item);
    if (it != transmitingItemList.end()) transmitingItemList.erase(it);
}

std::shared_ptr<ItemBase> ItemTransmit::getFixedTransmitingItem(ItemTypeEnum itemType) const {
    auto it = std::find_if(transmitingItemList.begin(), transmitingItemList.end(),
                           [itemType](const std::shared_ptr<ItemBase>& item) { return item->ItemType == itemType; });
    return it == transmitingItemList.end() ? nullptr : *it;
}

}  // namespace MatchThree
