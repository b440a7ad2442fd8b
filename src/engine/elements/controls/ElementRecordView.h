#pragma once
// How the element controls and level skills look at the pool: a typed copy of an element record,
// the cell stack of a cell, and the rotating scan over a list of candidates.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/elements/controls/RotatingScan.h"
#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

// A copy of the record of a kind, typed; objects of another class are left out. Walking the
// copy lets the walker take objects out of the live record as it goes.
template <typename T>
std::vector<std::shared_ptr<T>> recordsOf(MatchDataPool& level, MyElement type) {
    std::vector<std::shared_ptr<T>> list;
    if (const auto* records = level.getElementList(type)) {
        list.reserve(records->size());
        for (const auto& block : *records)
            if (auto object = std::dynamic_pointer_cast<T>(block)) list.push_back(std::move(object));
    }
    return list;
}

// The cell stack of a board cell; null off the board.
inline MatchItem* cellStackAt(MatchDataPool& level, int32_t column, int32_t row) {
    if (!level._items.contains(column, row)) return nullptr;
    return level._items(column, row).get();
}

// The rotating scan over the entries of a list; the index of the first that passes, or -1.
template <typename T, typename Test>
int32_t rotatingScanOver(const std::vector<T>& candidates, Test passes) {
    const auto index = rotatingScan(candidates.size(), [&](std::size_t i) { return passes(candidates[i]); });
    return index ? static_cast<int32_t>(*index) : -1;
}

}  // namespace MatchThree
