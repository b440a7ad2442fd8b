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
    // It has no update: nothing to do in any frame.
    bool mayRest() const override { return true; }

    std::shared_ptr<MatchDataPool> level;
};

}  // namespace MatchThree
