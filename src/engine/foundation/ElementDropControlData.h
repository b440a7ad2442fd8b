#pragma once
// The drop rules of the special drop kinds (liquorice, walnut, ice box, coin, booster): how many
// the refill keeps on the board and, per spawner or by default, how often and how many it drops
// and at which level.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/OrderedMap.h"

namespace MatchThree {

// The limits of one drop kind at one spawner, or the default for all spawners.
class ElementDropExitData {
public:
    ElementDropExitData() = default;

    // Bounds of the interval, counted in the spawner's drops, between two drops of the kind.
    int32_t minCreateGap = 0;
    int32_t maxCreateGap = 0;
    // The most of the kind one spawner drops in the battle; 0 or less: no limit.
    int32_t maxCreateNum = 0;
    // Weighted (value, weight) choice of the dropped element's level; for boosters the value is
    // the PiecesEffectType of the dropped piece.
    std::vector<std::pair<int32_t, int32_t>> levelProbability;
};

// The drop rule of one kind.
class ElementDropControlData {
public:
    ElementDropControlData() = default;
    explicit ElementDropControlData(DropElementTypeEnum _dropType) : dropType(_dropType) {}
    ElementDropControlData(DropElementTypeEnum _dropType, int32_t _minNumOnChessboard, int32_t minCreateGap,
                           int32_t maxCreateGap)
        : dropType(_dropType), minNumOnChessboard(_minNumOnChessboard) {
        defaultExitData.minCreateGap = minCreateGap;
        defaultExitData.maxCreateGap = maxCreateGap;
    }

    DropElementTypeEnum dropType = DropElementType_None;
    // How many of the kind the refill keeps in the match zone.
    int32_t minNumOnChessboard = 0;
    ElementDropExitData defaultExitData;
    // Per-spawner limits by the spawner's encoded cell.
    OrderedMap<int32_t, ElementDropExitData> fixedExitData;
};

}  // namespace MatchThree
