#pragma once
// The tile under one board cell: its flow direction, portal ends and the flow lines through it.
// A cell without a tile is a hole (its grid entry is empty).

#include <cstdint>
#include <vector>

#include "engine/foundation/CoordinateInt.h"

namespace MatchThree {

class MatchTile {
public:
    MatchTile(int32_t column, int32_t row) : Column(column), Row(row) {}

    int32_t Column;
    int32_t Row;
    bool IsHole = false;
    bool IsStartPosInLine = false;
    bool IsEndPosInLine = false;
    // Pieces move on from this cell in this direction; (0, -1) is down.
    CoordinateInt TileDirection{0, -1};
    bool ExistTransmitIn = false;
    CoordinateInt PartnerTransmitOutPos{-1, -1};
    bool ExistTransmitOut = false;
    CoordinateInt PartnerTransmitInPos{-1, -1};

    // Adds a flow-line index unless the tile already lists it.
    void setBelongLineIndex(int32_t index);
    // The list itself: callers see later additions.
    const std::vector<int32_t>& getBelongLineIndexList() const { return belongLineIndexList; }
    void onDelete() {}

private:
    std::vector<int32_t> belongLineIndexList;
    int32_t largestLineIndex = -1;
};

}  // namespace MatchThree
