#pragma once
// One row of the pass track as scripts describe it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace RazezevPassScroll {

struct PassCellData {
    // 0 the main level row, 1 the tickets row, 2 the bonus row.
    int32_t cellType = 0;
    int32_t levelIndex = 0;
    // Box look of the reward, 1 to 4; -1 shows the reward item instead.
    int32_t freeBoxId = -1;
    int32_t passBoxId = -1;
    // Keys that unlock the level; 0 unlocks it from the start.
    int32_t unlockKeyAmount = 0;

    // Most rows a data file may list; the rest are left out with a warning.
    static constexpr std::size_t MaxRecords = 100000;
    // The rows of a {"rows": [...]} data file. Text that is not such an object, entries that are
    // not objects and members of the wrong type are left out with one warning; nothing throws.
    static std::vector<PassCellData> ReadList(const std::string& text);
};

}  // namespace RazezevPassScroll
