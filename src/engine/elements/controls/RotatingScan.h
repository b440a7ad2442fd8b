#pragma once
// The choices that element controls and level skills make among candidates, and the typed view
// of an element record they walk. Every choice draws from the board random stream, so a battle
// replayed with its seed chooses alike: the number and order of draws is part of each rule.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

// Rotating scan over n candidates: one draw s = RandomInt(0, n - 1), then the candidates s, s + 1,
// ... modulo n, n in all; the first that passes is taken. Nothing is drawn when n is 0. Returns
// the index taken, or -1.
template <typename Test>
int32_t rotatingScan(int32_t n, Test passes) {
    if (n <= 0) return -1;
    const int32_t start = MatchDataPool::RandomInt(0, n - 1);
    for (int32_t step = 0; step < n; ++step) {
        const int32_t index = (start + step) % n;
        if (passes(index)) return index;
    }
    return -1;
}

template <typename T, typename Test>
int32_t rotatingScan(const std::vector<T>& candidates, Test passes) {
    return rotatingScan(static_cast<int32_t>(candidates.size()),
                        [&](int32_t index) { return passes(candidates[static_cast<std::size_t>(index)]); });
}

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

}  // namespace MatchThree
