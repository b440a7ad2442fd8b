#pragma once
// Credits mission progress when pieces, specials and board elements are removed, counts the
// per-kind statistics for the view, and keeps the board busy briefly after each credit so the
// view can play its collect animation. The records of one engine step are posted by the director.

#include <cstdint>
#include <memory>

#include "engine/foundation/BaseControl.h"
#include "engine/foundation/BoardEnums.h"
#include "engine/foundation/MatchEnums.h"

namespace MatchThree {

class ItemBase;
class MatchChain;
class MatchDataPool;
class Pieces;
class RecordMission;

class MissionControl : public BaseControl {
public:
    explicit MissionControl(std::shared_ptr<MatchDataPool> level);

    void update(float dTime) override;
    bool handleComplete() override;
    bool mayRest() const override;
    void readyBeforeInitChessBoard() override;

    // Credits the chain's pieces as one record.
    void completeNormalPiecesCollectMissionWithChain(MatchChain& chain);
    // Credits one piece into the given record, or into a record of its own when none is given.
    bool completeNormalPiecesCollectMission(const std::shared_ptr<Pieces>& pieces, const std::shared_ptr<RecordMission>& record,
                                            int32_t option_1);
    void completeEffectPiecesCollectMission(PiecesEffectType effectType, int32_t column, int32_t row);
    // L is the element's level after the hit, decreaseLevel the levels the hit took off.
    void completeItemMatchMission(const std::shared_ptr<ItemBase>& item, int32_t column, int32_t row, int32_t decreaseLevel);
    void completeFixedTypeMission(MissionTypeEnum missionType, int32_t column, int32_t row);
    // The progress actually credited: never past the target.
    int32_t tryCompleteMissionProgress(MissionTypeEnum missionType, int32_t completeNumber);
    void increaseFixedTypeStatistic(StatisticTypeEnum statisticType, int32_t number);
    // Its mission is a target not yet reached.
    bool checkPiecesTypeInMission(PiecesType piecesType) const;
    void initMissionCompleteNum(MissionTypeEnum missionType, int32_t num);
    void completeMissionDelayTime(MissionTypeEnum missionType);

    static MissionTypeEnum getMissionTypeWithPiecesType(PiecesType piecesType);
    static StatisticTypeEnum getStatisticTypeWithPiecesType(PiecesType piecesType);
    static PiecesType getPiecesTypeWithMissionType(MissionTypeEnum missionType);

    std::shared_ptr<MatchDataPool> level;
    float missionDelayTime = 0.0f;

private:
    // Credits count to the mission at the cell in a record of its own.
    void creditWithOwnRecord(MissionTypeEnum missionType, int32_t column, int32_t row, int32_t count, int32_t option_1 = 0,
                             int32_t option_2 = 0);
};

}  // namespace MatchThree
