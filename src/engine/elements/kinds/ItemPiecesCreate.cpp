/*
 * Keeps a spawner's drop mask and its per-kind counters. setItemLevel turns the mask into
 * availability flags and resets the counters of the enabled kinds. The counter getters read
 * through valueOr, which never inserts a map entry, so a lookup leaves the maps unchanged.
 */
#include "engine/elements/kinds/ItemPiecesCreate.h"

namespace MatchThree {

namespace {
// Negative, so it can't be confused with a chosen interval of 0 drops.
constexpr int32_t kIntervalNotChosen = -1;

int32_t valueOr(const std::map<DropElementTypeEnum, int32_t>& map, DropElementTypeEnum kind, int32_t fallback) {
    auto it = map.find(kind);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

ItemPiecesCreate::ItemPiecesCreate(int32_t column, int32_t row) : ItemBase(ItemType_PiecesCreate, 0) {
    ElementType(Ele_PiecesCreate);
    Column = column;
    Row = row;
    // Each listed kind is unavailable until setItemLevel runs; the counter maps stay empty and
    // read as their fallbacks.
    for (DropElementTypeEnum kind : TotalDropAvailableList) dropAvailableMap[kind] = false;
}

void ItemPiecesCreate::setItemLevel(int32_t mask) {
    ItemLevel(mask);
    for (DropElementTypeEnum kind : TotalDropAvailableList) {
        const bool enabled = (mask & kind) > 0;
        dropAvailableMap[kind] = enabled;
        if (!enabled) continue;
        totalDropWhenLastDrop[kind] = 0;
        intervalWithElementDrop[kind] = kIntervalNotChosen;
        sumElementDrop[kind] = 0;
    }
}

bool ItemPiecesCreate::checkDropAvailable(DropElementTypeEnum kind) const {
    auto it = dropAvailableMap.find(kind);
    return it != dropAvailableMap.end() && it->second;
}

int32_t ItemPiecesCreate::getTotalDropWhenLastDrop(DropElementTypeEnum kind) const {
    return valueOr(totalDropWhenLastDrop, kind, 0);
}

int32_t ItemPiecesCreate::getIntervalWithElementDrop(DropElementTypeEnum kind) const {
    return valueOr(intervalWithElementDrop, kind, kIntervalNotChosen);
}

int32_t ItemPiecesCreate::getSumElementDrop(DropElementTypeEnum kind) const { return valueOr(sumElementDrop, kind, 0); }

}  // namespace MatchThree
