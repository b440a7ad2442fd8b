#pragma once
// A spawner cell: new pieces and drop elements enter the board here. Its level is the bit mask
// of the drop kinds it may drop; the drop code reads and updates its per-kind counters.

#include <array>
#include <cstdint>
#include <map>

#include "engine/elements/kinds/ItemBase.h"

namespace MatchThree {

class ItemPiecesCreate : public ItemBase {
public:
    static constexpr std::array<DropElementTypeEnum, 8> TotalDropAvailableList{
        DropElementType_Pieces,          DropElementType_Collect, DropElementType_Liquorice,
        DropElementType_ChameleonPieces, DropElementType_Walnut,  DropElementType_IceBox,
        DropElementType_Coin,            DropElementType_Booster};

    ItemPiecesCreate(int32_t column, int32_t row);

    // Sets the mask; every kind it enables starts its counters afresh, the others become
    // unavailable and keep what they had.
    void setItemLevel(int32_t mask);
    bool checkDropAvailable(DropElementTypeEnum kind) const;
    // The spawner drops that kind and nothing else.
    bool checkDropElementOnly(DropElementTypeEnum kind) const { return ItemLevel() == kind; }
    void increaseCreateEleCount(int32_t count) { totalDropCount += count; }
    int32_t getTotalDropCount() const { return totalDropCount; }

    // Counters of a kind the mask never enabled read as freshly started.
    int32_t getTotalDropWhenLastDrop(DropElementTypeEnum kind) const;
    void setTotalDropWhenLastDrop(DropElementTypeEnum kind, int32_t value) { totalDropWhenLastDrop[kind] = value; }
    int32_t getIntervalWithElementDrop(DropElementTypeEnum kind) const;
    void setIntervalWithElementDrop(DropElementTypeEnum kind, int32_t value) { intervalWithElementDrop[kind] = value; }
    int32_t getSumElementDrop(DropElementTypeEnum kind) const;
    void increaseSumElementDrop(DropElementTypeEnum kind) { ++sumElementDrop[kind]; }

    std::map<DropElementTypeEnum, bool> dropAvailableMap;
    // Drops of the spawner so far, pieces and elements.
    int32_t totalDropCount = 0;
    // Per kind: totalDropCount at the kind's last drop.
    std::map<DropElementTypeEnum, int32_t> totalDropWhenLastDrop;
    // Per kind: drops that must follow its last drop before it may drop again; -1 not chosen yet.
    std::map<DropElementTypeEnum, int32_t> intervalWithElementDrop;
    // Per kind: how many of it the spawner has dropped.
    std::map<DropElementTypeEnum, int32_t> sumElementDrop;
};

}  // namespace MatchThree
