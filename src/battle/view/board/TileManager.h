#pragma once
// Draws the board floor once per battle under "TileRoot": corner tiles that outline the playable
// cells, a checkerboard of dark tiles and a figure on every playable cell, and a mask over every
// other cell (the ring around the board included).

#include <cstdint>

#include "battle/view/BattleManagerBase.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}  // namespace platform

class TileManager final : public BattleController<TileManager, false> {
public:
    // Which corner sprite sits at the lower-left corner of cell (column, row): 1 for a tile at
    // (c-1, r), 2 at (c, r), 4 at (c-1, r-1), 8 at (c, r-1); 0 draws none.
    static int32_t CornerIndex(int32_t column, int32_t row);

    // Nothing while the floor exists.
    void DrawTile();
    void gameExit() override;

    platform::GameObject* TileRoot() const { return mRootObject_Tile.Get(); }

private:
    platform::ObjectRef<platform::GameObject> mRootObject_Tile;
};
