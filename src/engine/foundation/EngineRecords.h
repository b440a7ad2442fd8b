#pragma once
// Records through which the engine carries level-placed specials and reports score and mission
// progress.

#include <cstdint>
#include <vector>

#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/MatchEnums.h"

namespace MatchThree {

// A special that the level puts on a cell, applied after the initial fill.
struct RecordPiecesEffect {
    RecordPiecesEffect(int32_t c, int32_t r, PiecesEffectType t) : column(c), row(r), effectType(t) {}

    int32_t column;
    int32_t row;
    PiecesEffectType effectType;
};

// Layer of what scored.
enum ScoreOrderEnum : int32_t {
    ScoreOrder_Bottom = 0,
    ScoreOrder_Middle = 1,
    ScoreOrder_Top = 2,
};

// One score popup.
struct RecordScore {
    RecordScore(int32_t c, int32_t r, int32_t s, ScoreOrderEnum o) : column(c), row(r), score(s), order(o) {}

    int32_t column;
    int32_t row;
    int32_t score;
    ScoreOrderEnum order;
};

// Progress credited to one mission at one cell; the options carry per-kind extras.
struct MissionUnit {
    MissionUnit(MissionTypeEnum _missionType, int32_t _column, int32_t _row, int32_t _count)
        : missionType(_missionType), column(_column), row(_row), count(_count) {}

    void resetPos(int32_t _column, int32_t _row) {
        column = _column;
        row = _row;
    }

    MissionTypeEnum missionType;
    int32_t column;
    int32_t row;
    int32_t count;
    int32_t option_1 = 0;
    int32_t option_2 = 0;
};

// Mission progress of one event; reused through the object cache.
class RecordMission {
public:
    // The credited pieces were combined into a special.
    bool isPiecesCombine = false;
    std::vector<MissionUnit> missionUnitList;

    void increaseMissionUnit(const MissionUnit& unit) { missionUnitList.push_back(unit); }
    void unifyMissionPos(int32_t column, int32_t row) {
        for (auto& unit : missionUnitList) unit.resetPos(column, row);
    }
    void reset() {
        isPiecesCombine = false;
        missionUnitList.clear();
    }
    bool isEmpty() const { return missionUnitList.empty(); }
};

}  // namespace MatchThree
