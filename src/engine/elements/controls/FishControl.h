#pragma once
// Target finder of flying fish, owned by the match control, one per battle. It binds the level's
// fixed fish targets to the fish pieces of the starting board, keeps the cells fish never choose
// and reserves struck cells. Until the target search is built no cell qualifies.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchRecords.h"

namespace MatchThree {

class MatchDataPool;

class FishControl {
public:
    explicit FishControl(std::shared_ptr<MatchDataPool> level);

    // Maps each fish piece standing on a fixed-target cell to its target.
    void readyAfterInitChessBoard();
    // Writes the chosen cell into the record; (-1, -1) when no cell qualifies.
    CoordinateInt findTargetPos(FishFlyInfo& fishFlyInfo, const std::vector<CoordinateInt>& excludePosList);
    // Reserves a board cell as a strike target; a cell off the board is ignored.
    void strikeTargetPos(int32_t column, int32_t row, float duration);
    void increasePosNeverBeFishTarget(const std::vector<CoordinateInt>& cells);

private:
    std::shared_ptr<MatchDataPool> level;
    // Fish piece id -> its fixed target.
    std::unordered_map<uint64_t, int32_t> fixedTargetList;
    // Encoded cells.
    std::unordered_set<int32_t> neverTargetList;
};

}  // namespace MatchThree
