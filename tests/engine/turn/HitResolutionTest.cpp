// Hit resolution: which layer of a cell takes a hit, recovery, jam, effect-neighbour hits, and
// the single specials as far as they run without the effect timeline (what they announce).

#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchInfoDef.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/turn/TurnTestSupport.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

// Each test draws a small board, calls one method of the match control directly and checks piece
// states, levels or the messages a MsgRecorder caught. A hit goes in through tryMakePiecesMatch,
// which marks what it strikes; a special struck this way announces its effect when
// handleEffectPiecesMatchRecord runs, so tests of specials call the two in that order. Tests with
// several cases call TearDown between boards, and because GoogleTest calls it once more after the
// body, it has to bear being run twice in a row. Board rows are written top first, while row 0 is
// the bottom one.
std::shared_ptr<MatchInfoDef> hit(MatchTypeEnum type, MatchWayEnum way = MatchWay_Normal) {
    return std::make_shared<MatchInfoDef>(type, way);
}

class HitResolutionTest : public TurnTest {};

}  // namespace

TEST_F(HitResolutionTest, AnIdleTopElementTakesTheHitAloneUnlessTheHitIsAutomatic) {
    struct Case {
        const char* name;
        MatchWayEnum way;
        bool topAlreadyMatching;
        bool piecesHit;
    };
    for (const Case& c : {Case{"Shields", MatchWay_Normal, false, false}, Case{"AutoReachesThePiece", MatchWay_Auto, false, true},
                          Case{"MatchingTopDoesNotShield", MatchWay_Normal, true, true}}) {
        SCOPED_TRACE(c.name);
        board({"A"});
        auto vine = pool->createElementAtColumnRow(0, 0, Ele_Vine, 2);
        // Puts the vine in the state an earlier hit would leave it in, so the next hit finds it
        // busy.
        if (c.topAlreadyMatching) vine->MatchState = MatchState_Matching;
        const auto taker = control->tryMakePiecesMatch(at(0, 0), hit(MatchType_Horizontal, c.way));
        EXPECT_EQ(at(0, 0)->MatchState == MatchState_Matching, c.piecesHit);
        // The automatic hit still returns the vine as its taker although the piece below is struck
        // as well; only a vine that is already matching is passed over.
        EXPECT_EQ(taker == vine, !c.topAlreadyMatching);
        TearDown();
    }
}

TEST_F(HitResolutionTest, ABottomElementIsReachedThroughPlainPiecesButNotThroughObstacles) {
    for (const PiecesType type : {PiecesType_A, PiecesType_Liquorice, PiecesType_Walnut, PiecesType_Shell, PiecesType_Coin}) {
        SCOPED_TRACE(type);
        board({"."});
        const auto pieces = place(0, 0, type, 1);
        auto ice = pool->createElementAtColumnRow(0, 0, Ele_Ice, 1);
        control->tryMakePiecesMatch(pieces, hit(MatchType_Bomb));
        // Of the five types only the plain colour lets the bomb through to the ice; the other four
        // absorb it.
        EXPECT_EQ(ice->MatchState != MatchState_None, type == PiecesType_A);
        TearDown();
    }
}

TEST_F(HitResolutionTest, ALiquoriceOfLevelThreeHitTwiceWhileRecoveringLosesOneLevel) {
    board({"."});
    const auto liquorice = place(0, 0, PiecesType_Liquorice, 3);
    control->tryMakePiecesMatch(liquorice, hit(MatchType_Bomb));
    // No time has passed since the first hit, so this one falls into the recovery and the level
    // goes from 3 to 2, not to 1.
    control->tryMakePiecesMatch(liquorice, hit(MatchType_Bomb));
    EXPECT_EQ(liquorice->ItemLevel(), 2);
    // Advancing by exactly the recovery time is enough to make the liquorice vulnerable again, and
    // the next hit takes it from 2 to 1.
    control->updateElementMatchState(MatchConfig::Cof_MatchRecoverTime_Walnut);
    control->tryMakePiecesMatch(liquorice, hit(MatchType_Bomb));
    EXPECT_EQ(liquorice->ItemLevel(), 1);
}

TEST_F(HitResolutionTest, AHitSpecialFiresInTheSameUpdateExceptInsideASwapCombination) {
    struct Case {
        MatchWayEnum way;
        int fired;
    };
    for (const Case c : {Case{MatchWay_Normal, 1}, Case{MatchWay_SwapEffect, 0}}) {
        board({"..."});
        const auto bomb = place(1, 0, PiecesType_A, 0, PiecesEffect_Bomb);
        MsgRecorder recorder;
        // The swap type is given in both cases, so the way of the hit alone decides whether the
        // bomb fires.
        auto info = std::make_shared<MatchInfoDef>(MatchType_Horizontal, c.way, EffectSwap_BombWithLine);
        control->tryMakePiecesMatch(bomb, info);
        control->handleEffectPiecesMatchRecord();
        EXPECT_EQ(recorder.count(Msg_BombMatch), c.fired);
        // Inside a swap combination the bomb is still marked as matching; it merely does not
        // announce a blast of its own.
        EXPECT_EQ(bomb->MatchState, MatchState_Matching);
        TearDown();
    }
}

TEST_F(HitResolutionTest, ABombStrikesTheCellsOfItsTunedRangeInsideTheZone) {
    struct Case {
        const char* name;
        int32_t handleType;
        std::vector<int32_t> range;
        std::vector<CoordinateInt> cells;
    };
    // A hole at (1, 1), the board two by two.
    for (const Case& c : {Case{"WithOwnCell", 1, {0, 0, 1, 0, -1, 0, 1, 1, 5, 5}, {{0, 0}, {1, 0}}},
                          Case{"WithoutOwnCell", 1, {1, 0, 0, 1}, {{1, 0}, {0, 1}}},
                          Case{"WavesListNothingHere", 0, {1, 0}, {}}}) {
        SCOPED_TRACE(c.name);
        MatchConfig::Cof_BombMatchHandleType = c.handleType;
        // The range is a flat list of column and row offsets from the bomb. From (0, 0) the first
        // case keeps (0, 0) and (1, 0), drops (-1, 0) and (5, 5) as outside the board, and drops
        // (1, 1) because it is the hole.
        MatchConfig::Cof_Match_Bomb_Range = c.range;
        board({"B#", "CB"});
        MsgRecorder recorder;
        control->effectBombPiecesMatch(0, 0);
        const auto bombs = recorder.all<MsgBombMatch>(Msg_BombMatch);
        // The message is posted even with handle type 0; only its cell list is empty then.
        ASSERT_EQ(bombs.size(), 1u);
        EXPECT_EQ(bombs[0]->bombMatchList, c.cells);
        TearDown();
    }
}

TEST_F(HitResolutionTest, TheColourBombAimsAtTheCommonestFreeColourEarlierColoursWinningTies) {
    board({"BDBD", "ACEO"});
    // B and D both appear twice, and B wins as the earlier colour. Once B is marked as aimed, the
    // choice moves on to D.
    EXPECT_EQ(control->getColorAimPiecesType(false, false), PiecesType_B);
    pool->normalPiecesTypeColorAim.insert_or_assign(PiecesType_B, true);
    EXPECT_EQ(control->getColorAimPiecesType(false, false), PiecesType_D);

    TearDown();
    board({"OO"});
    // Balloons are a fallback when no colour is on the board, and the second argument rules them
    // out, leaving None.
    EXPECT_EQ(control->getColorAimPiecesType(false, false), PiecesType_Balloon);
    EXPECT_EQ(control->getColorAimPiecesType(false, true), PiecesType_None);
}

TEST_F(HitResolutionTest, AColourBombWithEveryColourAimedStrikesNothing) {
    board({"AB", ".."});
    const auto colour = place(0, 0, PiecesType_A, 0, PiecesEffect_Color);
    for (PiecesType type : pool->NormalPiecesTypeOrder) pool->normalPiecesTypeColorAim.insert_or_assign(type, true);
    MsgRecorder recorder;
    control->tryMakePiecesMatch(colour, hit(MatchType_Bomb));
    control->handleEffectPiecesMatchRecord();
    const auto colourMsgs = recorder.all<MsgColorMatch>(Msg_ColorMatch);
    // The bomb is still announced when it has no colour left to aim at, with target None and no
    // cells.
    ASSERT_EQ(colourMsgs.size(), 1u);
    EXPECT_EQ(colourMsgs[0]->targetPiecesType, PiecesType_None);
    EXPECT_TRUE(colourMsgs[0]->willMatchRecordList.empty());
}

TEST_F(HitResolutionTest, AHitColourBombMarksItsColourAsAimed) {
    board({"BBBA", "CC.."});
    const auto colour = place(2, 0, PiecesType_A, 0, PiecesEffect_Color);
    MsgRecorder recorder;
    control->tryMakePiecesMatch(colour, hit(MatchType_Bomb));
    control->handleEffectPiecesMatchRecord();
    const auto colourMsgs = recorder.all<MsgColorMatch>(Msg_ColorMatch);
    ASSERT_EQ(colourMsgs.size(), 1u);
    EXPECT_EQ(colourMsgs[0]->targetPiecesType, PiecesType_B);
    // Firing records B, the commonest colour with three pieces, so a second colour bomb aims
    // elsewhere: at C, which has two.
    EXPECT_TRUE(*pool->normalPiecesTypeColorAim.get(PiecesType_B));
    EXPECT_EQ(control->getColorAimPiecesType(false, false), PiecesType_C);
}

TEST_F(HitResolutionTest, AColourBombListsItsTargetsTopRowFirst) {
    board({"BAB", "ACB", "BBA"});
    const auto targets = control->getColorMatchTargets(PiecesType_B);
    std::vector<CoordinateInt> cells;
    for (const auto& t : targets) cells.emplace_back(t.column, t.row);
    // Within a row the targets run from left to right, so the order is fixed: both ends of row 2,
    // then (2, 1), then the two in row 0.
    EXPECT_EQ(cells, (std::vector<CoordinateInt>{{0, 2}, {2, 2}, {2, 1}, {0, 0}, {1, 0}}));
}

TEST_F(HitResolutionTest, WithDoubleFishTwoFlightsStart) {
    board({"ABC", "BCA", "CAB"});
    pool->DoubleAmountFish = true;
    const auto fish = at(1, 1);
    fish->changePiecesEffect(PiecesEffect_Fish);
    MsgRecorder recorder;
    control->tryMakePiecesMatch(fish, hit(MatchType_Bomb));
    control->handleEffectPiecesMatchRecord();
    const auto flights = recorder.all<MsgFishStartFly>(Msg_FishStartFly);
    ASSERT_EQ(flights.size(), 1u);
    ASSERT_EQ(flights[0]->fishList.size(), 2u);
    EXPECT_EQ(flights[0]->fishList[0].fishPiecesID, static_cast<int64_t>(fish->ObjUUID()));
    // Both flights travel in one message. The first carries the id of the struck piece, while the
    // extra one has no piece behind it and carries -1.
    EXPECT_EQ(flights[0]->fishList[1].fishPiecesID, -1);
    // The neighbours are listed in the order above, below, left, right.
    EXPECT_EQ(flights[0]->fishRoundMatchPosList, (std::vector<CoordinateInt>{{1, 2}, {1, 0}, {0, 1}, {2, 1}}));
}

TEST_F(HitResolutionTest, ALineFromJamCarriesItUntilAnObstacleButADrillPassesObstacles) {
    struct Case {
        MatchTypeEnum type;
        bool jamBeyondObstacle;
    };
    for (const Case c : {Case{MatchType_Vertical, false}, Case{MatchType_Drill, true}}) {
        board({"A", "A", "L", "A", "A"});
        pool->createElementAtColumnRow(0, 0, Ele_Jam, 1);
        MatchInfoDef info(c.type, MatchWay_Normal);
        // The cells are visited from the jam at row 0 upwards with one shared info, as a line
        // would pass them. The vertical line covers row 1 and stops at the liquorice in row 2, so
        // row 3 stays bare; the drill covers all three.
        for (int32_t row = 0; row < 5; ++row) control->handleEffectMatchCreateJam(0, row, info, false);
        const auto jamAt = [&](int32_t row) { return pool->_items(0, row)->isHaveFixedItem(Ele_Jam); };
        EXPECT_TRUE(jamAt(1));
        EXPECT_EQ(jamAt(2), c.type == MatchType_Drill);
        EXPECT_EQ(jamAt(3), c.jamBeyondObstacle);
        TearDown();
    }
}

TEST_F(HitResolutionTest, ACellReachedByALineAndAColourRecordTakesOneColourNeighbourHit) {
    struct Case {
        bool colourRecord;
        bool enhance;
        bool stoneHit;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        MatchConfig::Cof_EnhanceColourEffectRoundMatch = c.enhance;
        board({"...", "...", "..."});
        auto stone = pool->createElementAtColumnRow(1, 1, Ele_ColourStone, 2, PiecesType_A);
        // The stone at (1, 1) borders both records, (1, 0) below it and (0, 1) to its left. A line
        // record alone does not hurt it, nor does a colour record while the enhancement is off.
        control->effectRoundRecordList.emplace_back(1, 0, MatchType_Horizontal, PiecesType_A);
        if (c.colourRecord) control->effectRoundRecordList.emplace_back(0, 1, MatchType_Color, PiecesType_A);
        control->eliminateEffectRoundControl->handleEffectRoundEliminate(control->effectRoundRecordList);
        // The stone starts at level 2, so exactly 1 means a single hit; being struck once for each
        // record would take it past that.
        EXPECT_EQ(stone->ItemLevel() == 1, c.stoneHit);
        // The records are used up by the call even when nothing was hit, so none carries over into
        // the next one.
        EXPECT_TRUE(control->effectRoundRecordList.empty());
        TearDown();
    }
}
