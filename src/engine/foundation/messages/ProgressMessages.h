#pragma once
// Messages about the battle's progress: score, missions, statistics, steps, the turn director's
// state, boosters and collected custom marks.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/CoordinateInt.h"
#include "engine/foundation/EngineRecords.h"
#include "engine/foundation/MatchEnums.h"
#include "engine/foundation/OrderedMap.h"
#include "engine/foundation/messages/MsgBase.h"
#include "engine/foundation/messages/MsgPayloads.h"

namespace MatchThree {

// The score now and the popups of one engine step.
class MsgScoreUpdate : public MsgBase {
public:
    MsgScoreUpdate(int32_t _currentScore, std::vector<RecordScore> _recordList)
        : MsgBase(Msg_ScoreUpdate), currentScore(_currentScore), recordList(std::move(_recordList)) {}

    int32_t currentScore;
    std::vector<RecordScore> recordList;
};

// Mission progress. The director reuses the instance of ObjectCache; element controls and
// views build their own.
class MsgMissionUpdate : public MsgBase {
public:
    explicit MsgMissionUpdate(std::vector<std::shared_ptr<RecordMission>> _recordList = {})
        : MsgBase(Msg_MissionUpdate), recordList(std::move(_recordList)) {}

    std::vector<std::shared_ptr<RecordMission>> recordList;

    void Reset() override { recordList.clear(); }
};

// Counts added in one engine step, in the order they were first counted.
class MsgStatisticUpdate : public MsgBase {
public:
    using StatisticMap = OrderedMap<StatisticTypeEnum, int32_t>;

    explicit MsgStatisticUpdate(StatisticMap _statisticList)
        : MsgBase(Msg_StatisticUpdate), statisticList(std::move(_statisticList)) {}

    StatisticMap statisticList;
};

// The turn's cascade count.
class MsgEncourageMatchCombo : public MsgBase {
public:
    explicit MsgEncourageMatchCombo(int32_t _maxBonus) : MsgBase(Msg_EncourageMatchCombo), maxBonus(_maxBonus) {}

    int32_t maxBonus;
};

class MsgGameStateChange : public MsgBase {
public:
    MsgGameStateChange(GameState _lastState, GameState _nowState)
        : MsgBase(Msg_GameStateChange), lastState(_lastState), nowState(_nowState) {}

    GameState lastState;
    GameState nowState;
};

class MsgGameOver : public MsgBase {
public:
    MsgGameOver() : MsgBase(Msg_GameOver) {}

    bool victory = false;
    int32_t getStar = 0;
    int32_t finalScore = 0;
    int32_t useStep = 0;
    // Steps left when the missions were completed.
    int32_t remainStepCompleteMission = 0;
    // The score before it was raised to the one-star score.
    int32_t notGetOneStarScore = 0;
};

// Reused through ObjectCache: the steps of one move.
class MsgStepConsume : public MsgBase {
public:
    MsgStepConsume() : MsgBase(Msg_StepConsume) {}

    int32_t consumeStep = 0;
    int32_t totalConsumeStep = 0;
    int32_t remainStep = 0;
};

class MsgProfitItemTakeEffect : public MsgBase {
public:
    MsgProfitItemTakeEffect(bool _doubleFishEnable, int32_t _addStepNum)
        : MsgBase(Msg_ProfitItemTakeEffect), doubleFishEnable(_doubleFishEnable), addStepNum(_addStepNum) {}

    bool doubleFishEnable;
    int32_t addStepNum;
};

// Pieces whose custom marks were collected; the custom-mark control reuses its own instance.
class MsgCustomMarkCollect : public MsgBase {
public:
    MsgCustomMarkCollect() : MsgBase(Msg_CustomMarkCollect) {}

    CustomMarkCollectTypeEnum collectType = static_cast<CustomMarkCollectTypeEnum>(0);
    std::vector<std::shared_ptr<Pieces>> collectMarkPiecesList;
    bool isPiecesCombine = false;
    CoordinateInt piecesCombineTargetPos{-1, -1};
};

}  // namespace MatchThree
