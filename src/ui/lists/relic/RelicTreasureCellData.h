#pragma once
// One row of the relic-treasure ranking as scripts or the event's data describe it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace RelicTreasureSrcoll {

struct RelicTreasureCellData {
    // Most rows a data file may list; the rest are left out with a warning.
    static constexpr std::size_t MaxRecords = 100000;
    // Longest name shown, in characters; a longer one is cut with an ellipsis.
    static constexpr std::size_t MaxNameLength = 64;

    int32_t ranking = 0;
    std::string playername;
    std::string avatar;
    int32_t userTag = 0;
    // "name=count", empty for none.
    std::string hasReward;
    int32_t score = 0;
    bool isSelf = false;
    // 0 a player row, 1 the reward line, 2 the join line.
    int32_t cellType = 0;

    // The rows of a {"rows": [...]} data file. Text that is not such an object, entries that are
    // not objects and members of the wrong type are left out with one warning; nothing throws.
    static std::vector<RelicTreasureCellData> ReadList(const std::string& text);
};

}  // namespace RelicTreasureSrcoll
