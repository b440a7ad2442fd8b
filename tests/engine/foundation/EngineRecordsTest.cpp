/*
 * These tests check the plain records and base types that the engine passes around: mission
 * progress, hit and fish data, pending round matches and the control base class. Most of them fix
 * default values, since -1 for a cell and the None enumerators mark fields not yet filled in. The
 * mission record also has behaviour of its own, as it copies units in, moves them to one cell and
 * can be emptied for reuse.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include "engine/foundation/BaseControl.h"
#include "engine/foundation/EngineRecords.h"
#include "engine/foundation/EnumCompare.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/foundation/MatchRecords.h"

using namespace MatchThree;

TEST(EngineRecords, MissionRecordUnifiesCopiesAndResets) {
    RecordMission empty;
    // Moving the units of an empty record is allowed and must not add one.
    empty.unifyMissionPos(3, 3);
    EXPECT_TRUE(empty.isEmpty());

    RecordMission record;
    MissionUnit unit(Mission_ColorA, 1, 2, 3);
    record.increaseMissionUnit(unit);
    record.increaseMissionUnit(MissionUnit(Mission_Ice, 4, 5, 1));
    unit.count = 99;  // the record keeps its own copy
    // The units sit at (1, 2) and (4, 5) and both move to (7, 8). They stay two separate units,
    // and the counts are left alone.
    record.unifyMissionPos(7, 8);
    ASSERT_EQ(record.missionUnitList.size(), 2u);
    EXPECT_EQ(record.missionUnitList[0].count, 3);
    EXPECT_EQ(record.missionUnitList[0].option_1, 0);
    for (const auto& u : record.missionUnitList) EXPECT_TRUE(u.column == 7 && u.row == 8);
    record.isPiecesCombine = true;
    record.reset();
    EXPECT_TRUE(record.isEmpty());
    EXPECT_FALSE(record.isPiecesCombine);
}

TEST(EngineRecords, HitAndFishRecordsStartWithTheirDefaults) {
    MatchInfoDef hit(MatchType_Bomb);
    EXPECT_EQ(hit.matchWay, MatchWay_Normal);
    EXPECT_EQ(hit.effectSwapType, EffectSwap_None);
    EXPECT_EQ(hit.matchPiecesType, PiecesType_None);
    EXPECT_EQ(hit.matchUUID, 0u);
    EXPECT_FALSE(hit.attackJam);
    EXPECT_EQ(MatchInfoDef(MatchType_Color, MatchWay_Auto, EffectSwap_ColorWithBomb).effectSwapType,
              EffectSwap_ColorWithBomb);

    FishFlyInfo fish(PiecesType_B, FishMix_Bomb, 2, 3);
    // A new fish has no piece and no target, so code reading these fields must check for -1 before
    // using them as an id or a cell.
    EXPECT_EQ(fish.fishPiecesID, -1);
    EXPECT_EQ(fish.targetForMission, Mission_None);
    EXPECT_EQ(fish.targetColumn, -1);
    EXPECT_EQ(fish.targetRow, -1);
    EXPECT_FALSE(fish.attachJam);

    HandleRoundMatch pending;
    EXPECT_TRUE(pending.coordinate.equal(-1, -1));
    EXPECT_EQ(pending.matchType, MatchType_None);
    EXPECT_TRUE(HandleRoundMatch(4, 5).coordinate.equal(4, 5));
}

TEST(BaseControl, BaseAnswersSayIdleAndNothingStarted) {
    BaseControl control;
    // The base reports itself complete, so a derived control that does nothing extra won't hold up
    // a caller waiting for it to finish.
    EXPECT_TRUE(control.handleComplete());
    EXPECT_FALSE(control.afterHandleComplete());
    EXPECT_EQ(control.getName(), "");
    control.setName("drop");
    EXPECT_EQ(control.getName(), "drop");
}

TEST(EnumCompare, KeysTablesByTheEnumerationValue) {
    MyElementCompare compare;
    EXPECT_TRUE(compare.Equals(Ele_Fly, Ele_Fly));
    // The hash is the enumerator's own number, which may be negative; the map converts it to an
    // unsigned size, and equal keys still hash alike.
    EXPECT_EQ(compare.GetHashCode(Ele_None), -9999);
    // One type serves as both hasher and equality test, which is why it appears twice.
    std::unordered_map<MyElement, int, MyElementCompare, MyElementCompare> table;
    table[Ele_Curtain] = 1;
    EXPECT_EQ(table.at(Ele_Curtain), 1);
}
