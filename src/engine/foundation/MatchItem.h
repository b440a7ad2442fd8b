#pragma once
// The elements that sit in one cell, sorted into layers, and the cell questions the turn engine
// asks about them. The cell's piece is not part of it: it lives in the data pool's piece grid.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class ItemBase;
class ItemFence;

class MatchItem {
public:
    using ItemPtr = std::shared_ptr<ItemBase>;

    MatchItem() = default;
    // Not copyable: every cell counts once among those holding a top-layer element.
    MatchItem(const MatchItem&) = delete;
    MatchItem& operator=(const MatchItem&) = delete;
    ~MatchItem();

    // Whether any cell on this thread holds a top-layer element, or an element in any of the three
    // layers (the engine keeps a battle on one thread): the per-frame passes skip their cell
    // lookups on boards without any.
    static bool anyTopOrderItem() { return cellsWithTopOrderItem != 0; }
    static bool anyLayeredItem() { return cellsWithLayeredItem != 0; }
    // Grows with every change of any cell's elements on this thread.
    static uint64_t changeCount() { return changes; }

    void addItem(const ItemPtr& item);
    void addItems(const std::vector<ItemPtr>& addItemList);
    bool removeItem(const ItemPtr& item);
    void onDelete();
    // Bottom, pieces-layer and top elements (those present), then the other elements.
    std::vector<ItemPtr> getWholeItems() const;
    // Moves the three layered elements into the list (a conveyor carries them on).
    void removeAwayWithTransBoard(std::vector<ItemPtr>& removeItems);

    const ItemPtr& getBottomOrderItem() const { return bottomOrderItem; }
    const ItemPtr& getPiecesOrderItem() const { return piecesOrderItem; }
    const ItemPtr& getTopOrderItem() const { return topOrderItem; }
    const std::vector<ItemPtr>& getOtherOrderItemList() const { return otherOrderItemList; }
    bool isHaveBottomOrderItem() const { return bottomOrderItem != nullptr; }
    bool isHavePiecesOrderItem() const { return piecesOrderItem != nullptr; }
    bool isHaveTopOrderItem() const { return topOrderItem != nullptr; }
    bool isNotAnyOrderItem() const { return !bottomOrderItem && !piecesOrderItem && !topOrderItem; }
    bool isHaveFixedOrderTypeItem(OrderTypeEnum orderType) const;

    ItemPtr getFixedTypeItem(MyElement itemType) const;
    bool isHaveFixedItem(MyElement itemType) const { return fixedTypeSlot(itemType) != nullptr; }

    bool isHaveOccupyTerrain() const;
    bool isHaveForbidPiecesDrop() const;
    // Every top-layer element kind forbids swaps.
    bool isHaveForbidPiecesSwap() const { return topOrderItem != nullptr; }
    bool isHaveForbidPiecesNormalMatch() const { return topOrderItem && topForbidsNormalMatch(); }
    bool isHaveOverCoverPieces() const;
    bool isHavePiecesCreate() const { return hasOtherOfType(Ele_PiecesCreate); }
    bool isHaveTransmitOut() const { return hasOtherOfType(Ele_Transmit_Out); }
    bool isHaveCollectionHole() const { return hasOtherOfType(Ele_CollectOut); }
    bool isHaveItemFence(const CoordinateInt& directionType) const { return fenceSlot(directionType) != nullptr; }
    std::shared_ptr<ItemFence> getItemFence(const CoordinateInt& directionType) const;
    bool isHaveNeedEffectMatchItem() const;
    bool isHaveBreakJamSpread() const;
    bool isHaveFishFirstMatchTarget() const;
    // The element that answers a tap on the cell; the coordinates are not used.
    ItemPtr getClickRespondItemAtColumnRow(int32_t column, int32_t row) const;

private:
    bool hasOtherOfType(MyElement type) const;
    // The held element of the kind (or the fence on that side), read in place; null when absent.
    const ItemPtr* fixedTypeSlot(MyElement itemType) const;
    const ItemPtr* fenceSlot(const CoordinateInt& directionType) const;
    bool topForbidsNormalMatch() const;
    // Asks the top, pieces-layer and bottom elements in that order, stopping at the first yes.
    template <typename Question>
    bool anyLayerAnswers(Question question) const;
    ItemPtr* layerSlot(OrderTypeEnum orderType);

    bool holdsLayeredItem() const { return bottomOrderItem || piecesOrderItem || topOrderItem; }

    // Keeps the counts of cells with a top-layer element and with any layered one across a
    // change of the slots, and counts the change.
    class LayerCounts {
    public:
        explicit LayerCounts(const MatchItem& cell) : cell(cell), hadTop(cell.topOrderItem != nullptr), hadAny(cell.holdsLayeredItem()) {}
        LayerCounts(const LayerCounts&) = delete;
        LayerCounts& operator=(const LayerCounts&) = delete;
        ~LayerCounts() {
            ++changes;
            cellsWithTopOrderItem += static_cast<int64_t>(cell.topOrderItem != nullptr) - static_cast<int64_t>(hadTop);
            cellsWithLayeredItem += static_cast<int64_t>(cell.holdsLayeredItem()) - static_cast<int64_t>(hadAny);
        }

    private:
        const MatchItem& cell;
        bool hadTop;
        bool hadAny;
    };

    ItemPtr bottomOrderItem;
    ItemPtr piecesOrderItem;
    ItemPtr topOrderItem;
    std::vector<ItemPtr> otherOrderItemList;
    static inline thread_local int64_t cellsWithTopOrderItem = 0;
    static inline thread_local int64_t cellsWithLayeredItem = 0;
    static inline thread_local uint64_t changes = 0;
};

}  // namespace MatchThree
