#pragma once
// A two-dimensional board array indexed (column, row), created with the board's size.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace MatchThree {

template <typename T>
class BoardGrid {
public:
    void create(int32_t columns, int32_t rows) {
        numColumns = columns > 0 ? columns : 0;
        numRows = rows > 0 ? rows : 0;
        cells.assign(static_cast<std::size_t>(numColumns) * static_cast<std::size_t>(numRows), T{});
        created = true;
        ++writes;
        createdAt = writes;
    }
    bool exists() const { return created; }
    int32_t columns() const { return numColumns; }
    int32_t rows() const { return numRows; }
    // Both bounds in one unsigned compare each (the sizes are never negative): the grids are asked
    // this for every cell read, many times a frame.
    bool contains(int32_t column, int32_t row) const {
        return static_cast<uint32_t>(column) < static_cast<uint32_t>(numColumns) &&
               static_cast<uint32_t>(row) < static_cast<uint32_t>(numRows);
    }

    // A cell outside the grid reads as empty, and what is written there is dropped: callers that
    // walk bounds a script or a level could have set never reach past the array.
    // Every writable access counts as a write (see writeCount).
    T& operator()(int32_t column, int32_t row) {
        ++writes;
        const bool inside = contains(column, row);
        writeLog[writes % kWriteLogSize] = inside ? static_cast<int32_t>(index(column, row)) : kOffGrid;
        if (inside) return cells[index(column, row)];
        offBoard = T{};
        return offBoard;
    }
    const T& operator()(int32_t column, int32_t row) const {
        if (contains(column, row)) return cells[index(column, row)];
        return empty;
    }

    // What every cell outside the grid reads as (a class member: no guarded local static to ask on
    // each read).
    static inline const T empty{};

    // The cells of one column of the grid, rows upward, for walks that read a whole column.
    const T* columnCells(int32_t column) const { return cells.data() + index(column, 0); }

    // Grows with every writable access and every creation: a walk that read the grid at one count
    // knows at the same count that no cell has changed since.
    uint64_t writeCount() const { return writes; }

    // Visits (column, row) of every cell that has had a writable access since the write count was
    // count (a cell once for each access), so that a walk that read the grid at that count need
    // read again only those cells. False, visiting none, when the grid was created since or more
    // accesses have happened since than the log of the last ones holds: then read it all.
    template <typename Visit>
    bool forEachCellWrittenSince(uint64_t count, Visit visit) const {
        return forEachIndexWrittenSince(count, [&](std::size_t written) {
            visit(static_cast<int32_t>(written) / numRows, static_cast<int32_t>(written) % numRows);
        });
    }
    // The same, visiting each cell's index in the storage (column · rows + row) instead.
    template <typename Visit>
    bool forEachIndexWrittenSince(uint64_t count, Visit visit) const {
        if (count < createdAt || count > writes || writes - count > kWriteLogSize) return false;
        for (uint64_t write = count + 1; write <= writes; ++write) {
            const int32_t written = writeLog[write % kWriteLogSize];
            if (written != kOffGrid) visit(static_cast<std::size_t>(written));
        }
        return true;
    }

private:
    std::size_t index(int32_t column, int32_t row) const {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(numRows) + static_cast<std::size_t>(row);
    }

    std::vector<T> cells;
    // The cell index of each of the last writable accesses, access n at n % kWriteLogSize.
    static constexpr uint64_t kWriteLogSize = 64;
    static constexpr int32_t kOffGrid = -1;
    std::array<int32_t, kWriteLogSize> writeLog{};
    uint64_t createdAt = 0;
    T offBoard{};
    int32_t numColumns = 0;
    int32_t numRows = 0;
    bool created = false;
    uint64_t writes = 0;
};

}  // namespace MatchThree
