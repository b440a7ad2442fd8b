/*
 * Turns removed pieces, fired specials and hit elements into mission progress and statistics. The
 * credit paths go through tryCompleteMissionProgress, which cuts the credit at the target; what is
 * left goes into a mission record on the level's list and starts a delay. While that delay runs,
 * handleComplete reports the control as busy, and update counts it down. Statistics are counted
 * apart from targets, so they keep rising after a mission is full or when the level has no such
 * mission.
 */
#include "engine/turn/MissionControl.h"

#include <algorithm>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemBearBottomIce.h"
#include "engine/elements/kinds/ItemColourStone.h"
#include "engine/elements/controls/MailBoxControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/ObjectCache.h"
#include "engine/turn/GameDirector.h"
#include "engine/turn/MatchChain.h"

namespace MatchThree {

namespace {

// A remainder this small counts as no delay. update, handleComplete and mayRest must share the
// same limit: if mayRest used a larger one, the control could rest while handleComplete still
// reported it busy.
constexpr float kBusyThreshold = 0.001f;

// How one kind of element earns credit when it is hit; completeItemMatchMission looks the rule up
// by itemType.
struct ItemMissionRule {
    ItemTypeEnum itemType;
    // Credit while the element still stands; otherwise only when it is gone.
    bool creditsWhileStanding;
    StatisticTypeEnum statistic;
    MissionTypeEnum mission;
    // The credit is the levels the hit took off rather than 1.
    bool creditsLevels;
};

// The lookup takes the first entry that matches, so a second entry for the same element would have
// no effect. ItemType_Fly is absent because its mission depends on the level left, which
// completeItemMatchMission works out before it reads this table.
constexpr ItemMissionRule kItemRules[] = {
    {ItemType_IceCake, false, Statistic_Ice, Mission_Ice, false},
    {ItemType_Snow, false, Statistic_Snow, Mission_Snow, false},
    {ItemType_Chocolate, true, Statistic_Chocolate, Mission_Chocolate, false},
    {ItemType_WhiteChoc, false, Statistic_Chocolate, Mission_Chocolate, false},
    {ItemType_ColourStone, false, Statistic_ColorStone, Mission_ColourStone, false},
    {ItemType_BearBottomIce, true, Statistic_CollectBear, Mission_BearBottomIce, false},
    {ItemType_Marshmallow_Lump, false, Statistic_Marshmallow, Mission_Marshmallow, false},
    {ItemType_PoppingCandy, true, Statistic_None, Mission_PoppingCandy, true},
    {ItemType_BearInHoney, true, Statistic_None, Mission_BearInHoney, false},
    {ItemType_HardStone, false, Statistic_None, Mission_HardStone, false},
    {ItemType_Lamp, false, Statistic_None, Mission_Lamp, false},
    {ItemType_FruitDish, true, Statistic_None, Mission_FruitDish, true},
    {ItemType_Cat, true, Statistic_None, Mission_Cat, false},
    {ItemType_MailBox, true, Statistic_None, Mission_Mail, false},
    {ItemType_SafeBox, false, Statistic_SafeBox, Mission_SafeBox, false},
    {ItemType_Potion, true, Statistic_Potion, Mission_Potion, true},
    {ItemType_WoodBox, true, Statistic_WoodBox, Mission_WoodBox, false},
    {ItemType_CupHolder, false, Statistic_Cup, Mission_Cup, true},
    {ItemType_Bowling, true, Statistic_Bowling, Mission_Bowling, true},
};

// Each mission appears once here, so completeFixedTypeMission raises at most one statistic per
// call. A mission that is not listed is still credited, just without a statistic.
constexpr std::pair<MissionTypeEnum, StatisticTypeEnum> kSwapStatistics[] = {
    {Mission_SwapHorVer, Statistic_LineWithLine},     {Mission_SwapBombHorVer, Statistic_WrapWithLine},
    {Mission_SwapBombBomb, Statistic_WrapWithWrap},   {Mission_SwapColorHorVer, Statistic_ColorWithLine},
    {Mission_SwapColorBomb, Statistic_ColorWithWrap}, {Mission_SwapColorColor, Statistic_ColorWithColor},
    {Mission_SwapFishHorVer, Statistic_FishWithLine}, {Mission_SwapFishBomb, Statistic_FishWithWrap},
    {Mission_SwapFishFish, Statistic_FishWithFish},   {Mission_SwapColorFish, Statistic_ColorWithFish},
};

// The bounds test comes first because the cell is indexed right after it; a position off the grid
// or an empty cell simply has no box.
bool cellHasDoubleBox(const MatchDataPool& level, int32_t column, int32_t row) {
    if (!level._items.contains(column, row)) return false;
    const auto& cell = level._items(column, row);
    return cell && cell->isHaveFixedItem(Ele_DoubleBox);
}

}  // namespace

MissionControl::MissionControl(std::shared_ptr<MatchDataPool> _level) : level(std::move(_level)) { restWhileUnrecorded({}); }

// Clamped at zero, so a long frame cannot leave a negative delay.
void MissionControl::update(float dTime) {
    if (missionDelayTime > kBusyThreshold) missionDelayTime = std::max(0.0f, missionDelayTime - dTime);
}

bool MissionControl::handleComplete() { return !(missionDelayTime > kBusyThreshold); }

// Only a running delay has an update to make, and only completeMissionDelayTime starts one.
bool MissionControl::mayRest() const { return !(missionDelayTime > kBusyThreshold); }

// Replaces the progress with the number already on the board instead of adding to it, and only
// where the list already has an entry for this mission.
void MissionControl::readyBeforeInitChessBoard() {
    if (level->ExistJamNum > 0 && level->missionProgressList.contains(Mission_Jam))
        level->missionProgressList.insert_or_assign(Mission_Jam, level->ExistJamNum);
}

// With a target of 10 and progress 9, a count of 2 credits 1 and returns 1; the next call returns
// 0. Callers use the return value to decide whether there is anything to record, so it must be the
// credited amount and not the requested one.
int32_t MissionControl::tryCompleteMissionProgress(MissionTypeEnum missionType, int32_t completeNumber) {
    const int32_t* target = level->missionTargetList.get(missionType);
    if (!target) return 0;
    int32_t& progress = level->missionProgressList[missionType];
    if (progress >= *target) return 0;
    const int32_t credit = std::min(completeNumber, *target - progress);
    progress += credit;
    return credit;
}

// Takes the longer of the running and the new delay rather than their sum: with 0.5 left, a new
// wait of 0.3 changes nothing. Many credits in one step therefore hold the board no longer than
// the longest single wait.
void MissionControl::completeMissionDelayTime(MissionTypeEnum missionType) {
    const float* configured = MatchConfig::Cof_CompleteMissionDelayTimeInfo.get(static_cast<int32_t>(missionType));
    const float wait = configured ? *configured : MatchConfig::Cof_CompleteMissionDefault;
    missionDelayTime = std::max(missionDelayTime, wait);
    // mayRest was true while no delay ran, so the control has to be woken for update to count the
    // new one down.
    wake();
}

// Statistic_None is what the piece lookup and some table rules give for "nothing to count", so it
// must not create an entry.
void MissionControl::increaseFixedTypeStatistic(StatisticTypeEnum statisticType, int32_t number) {
    if (statisticType == Statistic_None) return;
    level->statisticList[statisticType] += number;
}

// Without credit there is no record and no delay, so a full or absent mission leaves the view and
// the board undisturbed.
void MissionControl::creditWithOwnRecord(MissionTypeEnum missionType, int32_t column, int32_t row, int32_t count,
                                         int32_t option_1, int32_t option_2) {
    const int32_t credit = tryCompleteMissionProgress(missionType, count);
    if (credit <= 0) return;
    MissionUnit unit(missionType, column, row, credit);
    unit.option_1 = option_1;
    unit.option_2 = option_2;
    auto record = ObjectCache::INS().recordMissionSpawn();
    record->increaseMissionUnit(unit);
    level->missionRecordList.push_back(record);
    completeMissionDelayTime(missionType);
}

// Returns whether the piece's own mission was credited; a credit for its special does not show in
// the result. A gift piece is turned away before the statistic, so it counts nowhere.
bool MissionControl::completeNormalPiecesCollectMission(const std::shared_ptr<Pieces>& pieces,
                                                        const std::shared_ptr<RecordMission>& record, int32_t option_1) {
    if (!pieces || pieces->getEffectType() == PiecesEffect_Gift) return false;
    increaseFixedTypeStatistic(getStatisticTypeWithPiecesType(pieces->PiecesType), 1);
    // A double box doubles the mission credit but not the statistic. The target still caps it: one
    // short of the target, the piece credits 1.
    const int32_t count = cellHasDoubleBox(*level, pieces->Column, pieces->Row) ? 2 : 1;
    const MissionTypeEnum mission = getMissionTypeWithPiecesType(pieces->PiecesType);
    const int32_t credit = tryCompleteMissionProgress(mission, count);
    if (credit > 0) {
        MissionUnit unit(mission, pieces->Column, pieces->Row, credit);
        if (option_1 != 0) unit.option_1 = option_1;
        // A record passed in is only filled here; putting it on the level's list is left to the
        // caller. Listing it here as well would enter it once per piece.
        if (record) {
            record->increaseMissionUnit(unit);
        } else {
            auto own = ObjectCache::INS().recordMissionSpawn();
            own->increaseMissionUnit(unit);
            level->missionRecordList.push_back(own);
        }
        pieces->MatchCompleteMission = true;
        completeMissionDelayTime(mission);
    }
    // Runs even when the piece's colour earned nothing, because the mission for specials has its
    // own target. Its credit goes into a separate record, also when a shared record was given.
    completeEffectPiecesCollectMission(pieces->getEffectType(), pieces->Column, pieces->Row);
    return credit > 0;
}

// The record is taken before it is known whether a piece will earn credit, and is listed only
// after the whole chain is done. Records for specials inside the chain therefore come before it on
// the list.
void MissionControl::completeNormalPiecesCollectMissionWithChain(MatchChain& chain) {
    auto record = ObjectCache::INS().recordMissionSpawn();
    // Pieces that resisted the match are skipped entirely, so they raise neither mission progress
    // nor statistics.
    for (const auto& pieces : chain.getPiecesList())
        if (pieces && !pieces->ChainMatchBeResist) completeNormalPiecesCollectMission(pieces, record, 0);
    // When the chain forms a special, the record is given that piece's cell as the common
    // position. This follows the loop so that the units are already in the record.
    if (const auto& combined = chain.CombineEffectPieces) {
        record->isPiecesCombine = true;
        record->unifyMissionPos(combined->Column, combined->Row);
    }
    // An empty record goes back to the cache instead of the list, so nothing without a credit is
    // listed.
    if (record->isEmpty())
        ObjectCache::INS().recordMissionDeSpawn(record);
    else
        level->missionRecordList.push_back(record);
}

// Both line directions count towards one mission. Other effects, fish included, earn nothing here.
void MissionControl::completeEffectPiecesCollectMission(PiecesEffectType effectType, int32_t column, int32_t row) {
    switch (effectType) {
        case PiecesEffect_Vertical:
        case PiecesEffect_Horizontal: creditWithOwnRecord(Mission_EffectHorVer, column, row, 1); break;
        case PiecesEffect_Bomb: creditWithOwnRecord(Mission_EffectBomb, column, row, 1); break;
        case PiecesEffect_Color: creditWithOwnRecord(Mission_EffectColor, column, row, 1); break;
        default: break;
    }
}

// The statistic goes up before the target is looked at, so a swap combination is counted even in a
// level that does not ask for it.
void MissionControl::completeFixedTypeMission(MissionTypeEnum missionType, int32_t column, int32_t row) {
    if (missionType == Mission_None) return;
    for (const auto& [mission, statistic] : kSwapStatistics)
        if (mission == missionType) increaseFixedTypeStatistic(statistic, 1);
    creditWithOwnRecord(missionType, column, row, 1);
}

// The remaining level is read from the item itself, so this must be called after the hit has
// lowered it. Called earlier, an element on its last level would still seem to stand.
void MissionControl::completeItemMatchMission(const std::shared_ptr<ItemBase>& item, int32_t column, int32_t row,
                                              int32_t decreaseLevel) {
    if (!item) return;
    const int32_t levelAfter = item->ItemLevel();
    const bool gone = levelAfter <= 0;
    // With level 2 left the second-level mission is credited; with any other level, or when the
    // element is gone, the first-level one. No statistic is raised on this path.
    if (item->ItemType == ItemType_Fly) {
        const MissionTypeEnum mission = (!gone && levelAfter == 2) ? Mission_SecondLevelFly : Mission_FirstLevelFly;
        creditWithOwnRecord(mission, column, row, 1);
        return;
    }
    const auto* rule = std::find_if(std::begin(kItemRules), std::end(kItemRules),
                                    [&](const ItemMissionRule& entry) { return entry.itemType == item->ItemType; });
    // An ice cake hit from level 2 to 1 stops here; the hit that brings it to 0 goes on and
    // credits 1. Chocolate goes on in both cases.
    if (rule == std::end(kItemRules) || (!gone && !rule->creditsWhileStanding)) return;
    // One per credited hit, whatever the levels: a bowling hit that takes off 3 levels adds 1 to
    // the statistic and up to 3 to the mission.
    increaseFixedTypeStatistic(rule->statistic, 1);
    int32_t option_1 = 0;
    int32_t option_2 = 0;
    // The options carry details of the element along in the mission unit; they have no influence
    // on the credit.
    if (auto stone = std::dynamic_pointer_cast<ItemColourStone>(item)) option_1 = stone->MatchPiecesType;
    if (auto bear = std::dynamic_pointer_cast<ItemBearBottomIce>(item)) {
        option_1 = levelAfter;
        option_2 = bear->Rotate ? 1 : 0;
    }
    // For a hit that takes one level this is the level before it: 2 left gives 3.
    if (item->ItemType == ItemType_FruitDish) option_1 = levelAfter + 1;
    creditWithOwnRecord(rule->mission, column, row, rule->creditsLevels ? decreaseLevel : 1, option_1, option_2);
    // Comes after the credit, so mission progress is already up to date when the mail box control
    // checks for closing. Both lookups may give null, and then the check is skipped.
    if (item->ItemType == ItemType_MailBox) {
        if (auto director = GameDirector::getInstanceIfExists())
            if (auto mailBox = director->getMailBoxControl()) mailBox->checkMailBoxClose();
    }
}

// A missing progress entry counts as 0, so a target above 0 is open before its first credit. At 10
// of 10 the answer is false.
bool MissionControl::checkPiecesTypeInMission(PiecesType piecesType) const {
    const MissionTypeEnum mission = getMissionTypeWithPiecesType(piecesType);
    const int32_t* target = level->missionTargetList.get(mission);
    if (!target) return false;
    const int32_t* progress = level->missionProgressList.get(mission);
    return (progress ? *progress : 0) < *target;
}

// Overwrites the progress without capping it at the target. A value above the target does no harm
// to later credits, as tryCompleteMissionProgress then returns 0.
void MissionControl::initMissionCompleteNum(MissionTypeEnum missionType, int32_t num) {
    if (level->missionTargetList.contains(missionType)) level->missionProgressList.insert_or_assign(missionType, num);
}

// A type without a mission gives Mission_None, which earns no credit as long as the target list
// holds no such entry.
MissionTypeEnum MissionControl::getMissionTypeWithPiecesType(PiecesType piecesType) {
    switch (piecesType) {
        case PiecesType_A: return Mission_ColorA;
        case PiecesType_B: return Mission_ColorB;
        case PiecesType_C: return Mission_ColorC;
        case PiecesType_D: return Mission_ColorD;
        case PiecesType_E: return Mission_ColorE;
        case PiecesType_F: return Mission_ColorF;
        case PiecesType_CollectA: return Mission_CollectA;
        case PiecesType_CollectB: return Mission_CollectB;
        case PiecesType_Liquorice: return Mission_Liquorice;
        case PiecesType_Walnut: return Mission_Walnut;
        case PiecesType_Balloon: return Mission_Balloon;
        case PiecesType_Shell: return Mission_Pearl;
        case PiecesType_Coin: return Mission_Coin;
        default: return Mission_None;
    }
}

// The two collect pieces have a mission but no statistic, so they fall to Statistic_None, which
// increaseFixedTypeStatistic ignores.
StatisticTypeEnum MissionControl::getStatisticTypeWithPiecesType(PiecesType piecesType) {
    switch (piecesType) {
        case PiecesType_A: return Statistic_PiecesA;
        case PiecesType_B: return Statistic_PiecesB;
        case PiecesType_C: return Statistic_PiecesC;
        case PiecesType_D: return Statistic_PiecesD;
        case PiecesType_E: return Statistic_PiecesE;
        case PiecesType_F: return Statistic_PiecesF;
        case PiecesType_Liquorice: return Statistic_PiecesObstacle;
        case PiecesType_Walnut: return Statistic_Walnut;
        case PiecesType_Balloon: return Statistic_Balloon;
        case PiecesType_Shell: return Statistic_Shell;
        case PiecesType_Coin: return Statistic_Coin;
        default: return Statistic_None;
    }
}

// Reverses only part of getMissionTypeWithPiecesType: the six colours and the balloon.
// Mission_Walnut, for one, gives PiecesType_None although the walnut maps to it.
PiecesType MissionControl::getPiecesTypeWithMissionType(MissionTypeEnum missionType) {
    switch (missionType) {
        case Mission_ColorA: return PiecesType_A;
        case Mission_ColorB: return PiecesType_B;
        case Mission_ColorC: return PiecesType_C;
        case Mission_ColorD: return PiecesType_D;
        case Mission_ColorE: return PiecesType_E;
        case Mission_ColorF: return PiecesType_F;
        case Mission_Balloon: return PiecesType_Balloon;
        default: return PiecesType_None;
    }
}

}  // namespace MatchThree
