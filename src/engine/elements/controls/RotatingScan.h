#pragma once
// The two random choices the element controls share, both on the board stream so that a replayed
// battle repeats them: the rotating scan over candidates and the weighted pick.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

// Draws a start s (nothing when count is 0) and tries s, s + 1, ... modulo count, count candidates
// in all; the index of the first that passes, or none.
template <typename Test>
std::optional<std::size_t> rotatingScan(std::size_t count, Test passes) {
    if (count == 0) return std::nullopt;
    const auto start = static_cast<std::size_t>(MatchDataPool::RandomInt(0, static_cast<int32_t>(count) - 1));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t index = (start + i) % count;
        if (passes(index)) return index;
    }
    return std::nullopt;
}

// One draw in 0 .. total - 1 over weighted entries (a negative weight counts as 0), walked in order: the first whose
// weight is above what is left of the draw wins. Nothing is drawn and nothing wins for a total of 0.
template <typename List, typename WeightOf>
std::optional<std::size_t> weightedPick(const List& entries, WeightOf weightOf) {
    auto weight = [&weightOf](const auto& entry) { return std::max<int64_t>(0, weightOf(entry)); };
    int64_t total = 0;
    for (const auto& entry : entries) total += weight(entry);
    if (total <= 0) return std::nullopt;
    int64_t left = MatchDataPool::RandomInt(0, static_cast<int32_t>(total - 1));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int64_t entryWeight = weight(entries[i]);
        if (entryWeight > left) return i;
        left -= entryWeight;
    }
    return std::nullopt;
}

}  // namespace MatchThree
