/*
 * Counts the match zone's tiles afresh at each call, keeping no total.
 */
#include "engine/turn/TileControl.h"

#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

TileControl::TileControl(std::shared_ptr<MatchDataPool> _level) : level(std::move(_level)) { restWhileUnrecorded({}); }

int32_t TileControl::getCurChessBoardTileCount() const {
    int32_t count = 0;
    // Both ends belong to the zone. The contains test comes first, so a cell off the tile grid is
    // passed over, not read.
    for (int32_t c = MatchDataPool::MZ_StartColumn; c <= MatchDataPool::MZ_EndColumn; ++c)
        for (int32_t r = MatchDataPool::MZ_StartRow; r <= MatchDataPool::MZ_EndRow; ++r)
            if (level->_tiles.contains(c, r) && level->_tiles(c, r)) ++count;
    return count;
}

}  // namespace MatchThree
