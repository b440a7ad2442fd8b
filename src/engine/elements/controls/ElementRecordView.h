#pragma once
// How the element controls and level skills look at the pool: checked reads of one cell of its
// grids, an element record (live, or as a typed copy), and the rotating scan over a list of
// candidates.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/elements/controls/RotatingScan.h"
#include "engine/foundation/BaseControl.h"
#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

// A copy of the record of a kind, typed; objects of another class are left out. Walking the
// copy lets the walker take objects out of the live record as it goes. Most kinds a control asks
// for every frame are not on the board: that answer is found inline, the copy made out of line.
template <typename T>
std::vector<std::shared_ptr<T>> copyRecordsOf(const std::vector<std::shared_ptr<BlockBase>>& records) {
    std::vector<std::shared_ptr<T>> list;
    list.reserve(records.size());
    for (const auto& block : records)
        if (auto object = std::dynamic_pointer_cast<T>(block)) list.push_back(std::move(object));
    return list;
}

template <typename T>
inline std::vector<std::shared_ptr<T>> recordsOf(MatchDataPool& level, MyElement type) {
    const auto* records = level.getElementList(type);
    if (!records || records->empty()) return {};
    return copyRecordsOf<T>(*records);
}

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

// The live record of a kind, read-only (it follows later additions and removals); an empty list
// for a kind the pool does not track. Callers that take objects out use the pool's own list.
// Built before any battle, so a read needs no first-use check.
inline const std::vector<std::shared_ptr<BlockBase>> kUntrackedRecord;
inline const std::vector<std::shared_ptr<BlockBase>>& elementRecord(const MatchDataPool& level, MyElement kind) {
    const auto* record = level.getElementList(kind);
    return record ? *record : kUntrackedRecord;
}

// Whether the kind has an element on record, found by the kind's key: out of line, as the read
// by place below almost always answers.
bool isRecordedByKey(const MatchDataPool& level, MyElement kind);

// Whether the kind has an element on record: the pool's read by place, with the place found
// while compiling (an untracked kind's place, -1, is past every size).
inline bool isRecorded(const MatchDataPool& level, const WatchedRecord& watched) {
    const auto& records = level.recordElementMap;
    const auto place = static_cast<std::size_t>(watched.place);
    if (place < records.size() && records.begin()[place].first == watched.kind) return !records.begin()[place].second.empty();
    return isRecordedByKey(level, watched.kind);
}

inline bool anyRecorded(const MatchDataPool& level, std::span<const WatchedRecord> kinds) {
    for (const WatchedRecord& watched : kinds)
        if (isRecorded(level, watched)) return true;
    return false;
}

// The rotating scan over the entries of a list; the index of the first that passes, or -1.
template <typename T, typename Test>
int32_t rotatingScanOver(const std::vector<T>& candidates, Test passes) {
    const auto index = rotatingScan(candidates.size(), [&](std::size_t i) { return passes(candidates[i]); });
    return index ? static_cast<int32_t>(*index) : -1;
}

}  // namespace MatchThree
