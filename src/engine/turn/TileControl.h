#pragma once
// Counts the tiles of the current match zone.

#include <cstdint>
#include <memory>

#include "engine/foundation/BaseControl.h"

namespace MatchThree {

class MatchDataPool;

class TileControl : public BaseControl {
public:
    explicit TileControl(std::shared_ptr<MatchDataPool> level);

    int32_t getCurChessBoardTileCount() const;

    std::shared_ptr<MatchDataPool> level;
};

}  // namespace MatchThree
