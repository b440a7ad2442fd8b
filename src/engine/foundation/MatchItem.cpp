/*
 * Stores a cell's elements by the order type each one reports: three slots hold one element
 * apiece, and a list holds those of OrderType_None. Adding and removing go through layerSlot,
 * which hands out the slot itself so that it can be written in place. The cell questions read the
 * slots in differing orders, and several ask only some of the layers, so an element's layer
 * decides which rules it can affect. Elements are shared pointers compared by identity, so two
 * elements of the same kind remain distinct.
 */
#include "engine/foundation/MatchItem.h"

#include <algorithm>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemIceBox.h"
#include "engine/foundation/Pieces.h"

namespace MatchThree {

MatchItem::~MatchItem() {
    if (topOrderItem) --cellsWithTopOrderItem;
}

MatchItem::ItemPtr* MatchItem::layerSlot(OrderTypeEnum orderType) {
    switch (orderType) {
        case OrderType_Bottom: return &bottomOrderItem;
        case OrderType_Pieces: return &piecesOrderItem;
        case OrderType_Top: return &topOrderItem;
        // Null covers OrderType_None and unknown values; addItem and removeItem both test for it
        // before they write.
        default: return nullptr;
    }
}

void MatchItem::addItem(const ItemPtr& item) {
    const TopOrderCount count(*this);
    if (!item) return;
    const OrderTypeEnum orderType = item->OrderType();
    if (orderType == OrderType_None) {
        // The same object is listed once, but a second object of the same kind is accepted, which
        // lets a cell hold fences on several sides.
        if (std::find(otherOrderItemList.begin(), otherOrderItemList.end(), item) == otherOrderItemList.end())
            otherOrderItemList.push_back(item);
        return;
    }
    // A newcomer replaces the slot's holder without calling its onDelete. An order type without a
    // slot is ignored.
    if (ItemPtr* slot = layerSlot(orderType)) *slot = item;
}

void MatchItem::addItems(const std::vector<ItemPtr>& addItemList) {
    for (const auto& item : addItemList) addItem(item);
}

bool MatchItem::removeItem(const ItemPtr& item) {
    const TopOrderCount count(*this);
    if (!item) return false;
    const OrderTypeEnum orderType = item->OrderType();
    if (orderType == OrderType_None) {
        auto it = std::find(otherOrderItemList.begin(), otherOrderItemList.end(), item);
        if (it == otherOrderItemList.end()) return false;
        otherOrderItemList.erase(it);
        return true;
    }
    ItemPtr* slot = layerSlot(orderType);
    // The slot must hold this very object, so a late removal of an element already replaced
    // returns false and leaves its successor in place.
    if (!slot || *slot != item) return false;
    slot->reset();
    return true;
}

void MatchItem::onDelete() {
    const TopOrderCount count(*this);
    // Every element gets its onDelete call while the cell still holds them all; the references are
    // released afterwards. These calls must not add to or remove from the other list, because the
    // loop below is walking it.
    for (ItemPtr* slot : {&bottomOrderItem, &piecesOrderItem, &topOrderItem}) {
        if (*slot) (*slot)->onDelete();
    }
    for (const auto& item : otherOrderItemList) item->onDelete();
    bottomOrderItem.reset();
    piecesOrderItem.reset();
    topOrderItem.reset();
    otherOrderItemList.clear();
}

std::vector<MatchItem::ItemPtr> MatchItem::getWholeItems() const {
    // The result holds its own references, so a caller can remove elements from the cell while
    // walking it.
    std::vector<ItemPtr> items;
    for (const ItemPtr* slot : {&bottomOrderItem, &piecesOrderItem, &topOrderItem})
        if (*slot) items.push_back(*slot);
    items.insert(items.end(), otherOrderItemList.begin(), otherOrderItemList.end());
    return items;
}

void MatchItem::removeAwayWithTransBoard(std::vector<ItemPtr>& removeItems) {
    const TopOrderCount count(*this);
    for (ItemPtr* slot : {&bottomOrderItem, &piecesOrderItem, &topOrderItem}) {
        // Appends to what the caller's list already holds and calls no onDelete, since the
        // elements live on. The other elements stay with the cell.
        if (*slot) removeItems.push_back(std::move(*slot));
        slot->reset();
    }
}

bool MatchItem::isHaveFixedOrderTypeItem(OrderTypeEnum orderType) const {
    switch (orderType) {
        case OrderType_Bottom: return isHaveBottomOrderItem();
        case OrderType_Pieces: return isHavePiecesOrderItem();
        case OrderType_Top: return isHaveTopOrderItem();
        // OrderType_None gives false even when the other list has entries.
        default: return false;
    }
}

const MatchItem::ItemPtr* MatchItem::fixedTypeSlot(MyElement itemType) const {
    // The first hit wins, with the pieces layer ahead of top and bottom. The returned pointer
    // refers into the cell and is valid only until its elements change.
    for (const ItemPtr* slot : {&piecesOrderItem, &topOrderItem, &bottomOrderItem})
        if (*slot && (*slot)->ElementType() == itemType) return slot;
    for (const auto& item : otherOrderItemList)
        if (item->ElementType() == itemType) return &item;
    return nullptr;
}

MatchItem::ItemPtr MatchItem::getFixedTypeItem(MyElement itemType) const {
    const ItemPtr* slot = fixedTypeSlot(itemType);
    // Copies the pointer, so the caller's element outlives a later change of the cell.
    return slot ? *slot : nullptr;
}

bool MatchItem::isHaveOccupyTerrain() const {
    // The bottom element is not asked, so its own flag has no effect here.
    return (piecesOrderItem && piecesOrderItem->IsOccupyTerrain) || (topOrderItem && topOrderItem->IsOccupyTerrain);
}

bool MatchItem::isHaveForbidPiecesDrop() const { return topOrderItem && topOrderItem->IsForbidPiecesDrop(); }

bool MatchItem::topForbidsNormalMatch() const {
    // The caller has already checked that a top element exists. One at level 0 or below no longer
    // blocks: honey at level 1 forbids a normal match, at level 0 it does not.
    if (topOrderItem->ItemLevel() <= 0) return false;
    const MyElement type = topOrderItem->ElementType();
    return type == Ele_Fly || type == Ele_IceBrick || type == Ele_Honey;
}

// Unlike topForbidsNormalMatch, this ignores the level and leaves out the fly, so honey at level 0
// still counts as a cover.
bool MatchItem::isHaveOverCoverPieces() const {
    if (!topOrderItem) return false;
    const MyElement type = topOrderItem->ElementType();
    return type == Ele_IceBrick || type == Ele_Honey;
}

bool MatchItem::hasOtherOfType(MyElement type) const {
    return std::any_of(otherOrderItemList.begin(), otherOrderItemList.end(),
                       [type](const ItemPtr& item) { return item->ElementType() == type; });
}

const MatchItem::ItemPtr* MatchItem::fenceSlot(const CoordinateInt& directionType) const {
    for (const auto& item : otherOrderItemList) {
        if (item->ElementType() != Ele_Fence) continue;
        const auto* fence = dynamic_cast<const ItemFence*>(item.get());
        // Kind alone is not enough, as each fence closes one side; without a fence on the asked
        // side the search ends in null.
        if (fence && fence->DirectionType.equal(directionType)) return &item;
    }
    return nullptr;
}

std::shared_ptr<ItemFence> MatchItem::getItemFence(const CoordinateInt& directionType) const {
    const ItemPtr* slot = fenceSlot(directionType);
    return slot ? std::dynamic_pointer_cast<ItemFence>(*slot) : nullptr;
}

// Elements in the other list are never asked, so their answers to these questions do not count for
// the cell.
template <typename Question>
bool MatchItem::anyLayerAnswers(Question question) const {
    for (const ItemPtr* slot : {&topOrderItem, &piecesOrderItem, &bottomOrderItem})
        if (*slot && question(**slot)) return true;
    return false;
}

bool MatchItem::isHaveNeedEffectMatchItem() const {
    return anyLayerAnswers([](const ItemBase& item) { return item.itemNeedEffectMatch(); });
}

bool MatchItem::isHaveBreakJamSpread() const {
    return anyLayerAnswers([](const ItemBase& item) { return item.getBreakJamSpread(); });
}

bool MatchItem::isHaveFishFirstMatchTarget() const {
    return anyLayerAnswers([](const ItemBase& item) { return item.isFishFirstMatchTarget(); });
}

namespace {

// The piece a fly or an ice box holds; null for any other element.
std::shared_ptr<Pieces> attachedPieces(const MatchItem::ItemPtr& item) {
    if (auto fly = std::dynamic_pointer_cast<ItemFly>(item)) return fly->AttachPieces;
    if (auto iceBox = std::dynamic_pointer_cast<ItemIceBox>(item)) return iceBox->AttachPieces;
    // Callers get null both here and for a holder whose piece is gone.
    return nullptr;
}

}  // namespace

MatchItem::ItemPtr MatchItem::getClickRespondItemAtColumnRow(int32_t, int32_t) const {
    // A top element in any other match state is passed over, and the tap can reach the pieces
    // layer.
    if (topOrderItem && topOrderItem->isMatchStateNone()) {
        const MyElement type = topOrderItem->ElementType();
        if (type == Ele_Fly || type == Ele_IceBox) {
            // A cover that holds no piece has nothing to move, so it answers like a resting one.
            auto pieces = attachedPieces(topOrderItem);
            // A fly or ice box whose piece is dropping ends the search with null; the pieces layer
            // is not tried in its place.
            return (!pieces || pieces->isDropStateNone()) ? topOrderItem : nullptr;
        }
        return topOrderItem;
    }
    if (piecesOrderItem && piecesOrderItem->isMatchStateNone()) return piecesOrderItem;
    return nullptr;
}

}  // namespace MatchThree
