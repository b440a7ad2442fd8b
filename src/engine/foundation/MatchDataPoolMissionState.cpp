// The level's limits and missions: consuming a step, running the clock, the limit and mission
// tests, and the collect missions' choice of the collectable the board needs next.

#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/foundation/messages/ProgressMessages.h"

namespace MatchThree {

namespace {

// A mission missing from the map reads as 0, so the collect sums need no presence test. Code that
// must tell a missing mission from one at 0 asks the map itself, as getFixedMissionTarget does.
int32_t valueOr0(const OrderedMap<MissionTypeEnum, int32_t>& map, MissionTypeEnum key) {
    const int32_t* value = map.get(key);
    return value ? *value : 0;
}

constexpr MissionTypeEnum kCollectMissions[] = {Mission_CollectA, Mission_CollectB};

}  // namespace

void MatchDataPool::consumeStep() {
    // Counted first, because the message, the due-step test and the chameleon cycle below all use
    // the number of the step being consumed.
    MoveStep += 1;
    if (MissionLimitType == MissionLimit_Step) {
        RemainStep -= 1;
        const auto& message = ObjectCache::INS()._MsgStepConsume;
        message->consumeStep = 1;
        message->totalConsumeStep = MoveStep;
        message->remainStep = RemainStep;
        MsgDispatch::getInstance().postMsg(message->MsgType, message);
    }

    // Looks up the next collectable by its ordinal: with 2 collected and 1 on the board, entry 4
    // is read, and it is due only if it names exactly this step. One step requests at most one,
    // and none once the target is covered.
    const int32_t onBoardOrCollected = getCollectMissionCollectedNum() + getCollectMissionCurrentNum();
    const int32_t* dueStep = collectExpectList.get(onBoardOrCollected + 1);
    if (dueStep && *dueStep == MoveStep && onBoardOrCollected < getCollectMissionTotalNeedNum())
        NeedCreateCollectNum += 1;

    // The first test also keeps the modulo from dividing by zero. An earlier request is
    // overwritten: with ChameleonStep 3 and ChameleonNum 2, steps 3 and 6 ask for 2, steps 4 and 5
    // for 0.
    if (ChameleonStep > 0 && ChameleonNum > 0) {
        NeedCreateChameleonNum = 0;
        if (MoveStep % ChameleonStep == 0) NeedCreateChameleonNum = ChameleonNum;
    }
}

void MatchDataPool::decreaseRemainTime(float dTime) {
    if (MissionLimitType != MissionLimit_Time || !(RemainTime > 0.0f)) return;
    const float left = RemainTime - dTime;
    // Clamped, so 0.5 left minus 0.7 gives 0 rather than a negative clock.
    RemainTime = left < 0.0f ? 0.0f : left;
}

bool MatchDataPool::checkLimitOver() const {
    switch (MissionLimitType) {
        case MissionLimit_Step: return RemainStep <= 0;
        case MissionLimit_Time: return RemainTime <= 0.0f;
        // A level without a limit counts as over at once, so callers must rule that case out
        // first.
        default: return true;
    }
}

bool MatchDataPool::checkMissionComplete() const {
    // With targets present, score and limit play no part; a target without progress is compared
    // with 0.
    if (!missionTargetList.empty()) {
        // The loader fills progress and targets in the same order: each progress is expected at
        // its target's place.
        std::size_t place = 0;
        for (const auto& [mission, target] : missionTargetList) {
            const int32_t* progress = missionProgressList.getExpectedAt(place++, mission);
            if ((progress ? *progress : 0) < target) return false;
        }
        return true;
    }
    // Without this test, checkLimitOver's default answer would complete an unlimited level as soon
    // as the score reached OneStarScore.
    if (MissionLimitType == MissionLimit_None) return false;
    return checkLimitOver() && CurrentScore >= OneStarScore;
}

// Only an unmet chocolate target can make this false: at 8 of 10, one remaining element of the
// three kinds below keeps the mission possible.
bool MatchDataPool::checkMissionPossible() const {
    const int32_t* target = missionTargetList.get(Mission_Chocolate);
    if (!target || valueOr0(missionProgressList, Mission_Chocolate) >= *target) return true;
    return getElementCount(Ele_Chocolate) > 0 || getElementCount(Ele_ChocMachine) > 0 ||
           getElementCount(Ele_WhiteChoc) > 0;
}

int32_t MatchDataPool::getFixedMissionTarget(MissionTypeEnum type) const {
    const int32_t* target = missionTargetList.get(type);
    return target ? *target : -1;
}

int32_t MatchDataPool::getCollectMissionTotalNeedNum() const {
    int32_t sum = 0;
    for (MissionTypeEnum mission : kCollectMissions) sum += valueOr0(missionTargetList, mission);
    return sum;
}

int32_t MatchDataPool::getCollectMissionCollectedNum() const {
    int32_t sum = 0;
    for (MissionTypeEnum mission : kCollectMissions) sum += valueOr0(missionProgressList, mission);
    return sum;
}

int32_t MatchDataPool::getCollectMissionCurrentNum() const {
    int32_t sum = 0;
    for (const auto& entry : collectCurrentList) sum += entry.second;
    return sum;
}

MissionTypeEnum MatchDataPool::randomGetMissionCollectType() const {
    std::vector<MissionTypeEnum> needed;
    for (const auto& [mission, target] : missionTargetList) {
        if (mission != Mission_CollectA && mission != Mission_CollectB) continue;
        // Collectables on the board count as good as collected: target 3 with 1 on the board and 1
        // collected still needs one.
        if (valueOr0(collectCurrentList, mission) + valueOr0(missionProgressList, mission) < target)
            needed.push_back(mission);
    }
    // Leaves before the draw, whose upper bound would be -1 for an empty list.
    if (needed.empty()) return Mission_None;
    return needed[static_cast<std::size_t>(RandomInt(0, static_cast<int32_t>(needed.size()) - 1))];
}

PiecesType MatchDataPool::getPiecesTypeOfCollectMissionType(MissionTypeEnum missionType) {
    switch (missionType) {
        case Mission_CollectA: return PiecesType_CollectA;
        case Mission_CollectB: return PiecesType_CollectB;
        default: return PiecesType_None;
    }
}

MissionTypeEnum MatchDataPool::getCollectMissionTypeOfPiecesType(PiecesType piecesType) {
    switch (piecesType) {
        case PiecesType_CollectA: return Mission_CollectA;
        case PiecesType_CollectB: return Mission_CollectB;
        default: return Mission_None;
    }
}

}  // namespace MatchThree
