#pragma once
// Checked reads of the battle pool for the element controls: one cell of its grids, and the
// element record of a kind.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

// The cell's element stack; null off the board or for a cell without one.
inline MatchItem* cellItems(const MatchDataPool& level, int32_t column, int32_t row) {
    if (!level._items.contains(column, row)) return nullptr;
    return level._items(column, row).get();
}

// The cell's tile; null off the board or for a hole.
inline MatchTile* cellTile(const MatchDataPool& level, int32_t column, int32_t row) {
    if (!level._tiles.contains(column, row)) return nullptr;
    return level._tiles(column, row).get();
}

inline bool cellHasTopItem(const MatchDataPool& level, int32_t column, int32_t row) {
    const MatchItem* items = cellItems(level, column, row);
    return items && items->isHaveTopOrderItem();
}

// The live record of a kind; an empty list for a kind the pool does not track.
inline std::vector<std::shared_ptr<BlockBase>>& elementRecord(MatchDataPool& level, MyElement kind) {
    static thread_local std::vector<std::shared_ptr<BlockBase>> untracked;
    auto* record = level.getElementList(kind);
    if (record) return *record;
    untracked.clear();
    return untracked;
}

}  // namespace MatchThree
