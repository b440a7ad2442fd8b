#pragma once
// Small records of level data, effect targets and neighbour hits that travel through the engine.

#include <cstdint>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/MatchEnums.h"

namespace MatchThree {

// One fence the level placed: its cell and the side it closes.
class FenceRecord {
public:
    FenceRecord(int32_t _column, int32_t _row, CoordinateInt _posType) : column(_column), row(_row), posType(_posType) {}

    int32_t column;
    int32_t row;
    CoordinateInt posType;
};

// One random element of one board section of a level with several focus points.
struct MultiCBRandomEle {
    MultiCBRandomEle(MyElement _type, int32_t _level, int32_t _count) : type(_type), level(_level), count(_count) {}

    MyElement type;
    int32_t level;
    int32_t count;
};

// A chain-matched cell whose orthogonal neighbours the chain hits.
struct CreateRoundMatch {
    CreateRoundMatch(int32_t column, int32_t row, PiecesType _piecesType)
        : coordinate(column, row), piecesType(_piecesType) {}

    CoordinateInt coordinate;
    PiecesType piecesType;
};

// One neighbour hit still to apply.
class HandleRoundMatch {
public:
    HandleRoundMatch() = default;
    HandleRoundMatch(int32_t column, int32_t row) : coordinate(column, row) {}

    CoordinateInt coordinate{-1, -1};
    MatchTypeEnum matchType = MatchType_None;
    PiecesType piecesType = PiecesType_None;
};

// One bear under ice placed at random: rotate 1 turned, 0 not.
struct RecordRandomAddBear {
    RecordRandomAddBear(int32_t _column, int32_t _row, int32_t _level, int32_t _rotate)
        : column(_column), row(_row), level(_level), rotate(_rotate) {}

    int32_t column;
    int32_t row;
    int32_t level;
    int32_t rotate;
};

// One rule of the random bear placement: rotate 0 not turned, 1 turned, 2 and above either.
struct RandomAddBearConfig {
    RandomAddBearConfig(int32_t _level, int32_t _count, int32_t _rotate) : level(_level), count(_count), rotate(_rotate) {}

    int32_t level;
    int32_t count;
    int32_t rotate;
};

// One target of a colour effect.
struct RecordColorMatch {
    RecordColorMatch(int32_t _column, int32_t _row, uint64_t _piecesID, bool _existCoverItem)
        : column(_column), row(_row), piecesID(_piecesID), existCoverItem(_existCoverItem) {}

    int32_t column;
    int32_t row;
    uint64_t piecesID;
    // A top-layer element covers the cell.
    bool existCoverItem;
};

// One flying fish: where it starts, what it carries and where it lands ((-1, -1) until chosen).
struct FishFlyInfo {
    FishFlyInfo(PiecesType _piecesType, FishMixType _fishMixType, int32_t _startColumn, int32_t _startRow,
                int32_t _targetColumn, int32_t _targetRow, bool _attachJam)
        : piecesType(_piecesType), fishMixType(_fishMixType), attachJam(_attachJam), startColumn(_startColumn),
          startRow(_startRow), targetColumn(_targetColumn), targetRow(_targetRow) {}
    FishFlyInfo(PiecesType _piecesType, FishMixType _fishMixType, int32_t _startColumn, int32_t _startRow)
        : FishFlyInfo(_piecesType, _fishMixType, _startColumn, _startRow, -1, -1, false) {}

    int64_t fishPiecesID = -1;
    PiecesType piecesType;
    FishMixType fishMixType;
    MissionTypeEnum targetForMission = Mission_None;
    bool attachJam;
    int32_t startColumn;
    int32_t startRow;
    int32_t targetColumn;
    int32_t targetRow;
};

// One entry of the table of what a gift piece turns into.
struct GiftPiecesRandomEle {
    GiftPiecesRandomEle(MyElement _type, int32_t _level, int32_t _probability)
        : type(_type), level(_level), probability(_probability) {}

    MyElement type;
    int32_t level;
    int32_t probability;
};

}  // namespace MatchThree
