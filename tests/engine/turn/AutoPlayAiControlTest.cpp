// The move chooser's weights and picks on fixed boards.

#include <memory>
#include <string>
#include <vector>

#include "engine/turn/AutoPlayAiControl.h"
#include "engine/turn/FillerBoard.h"
#include "engine/turn/MatchSwap.h"
#include "engine/turn/MissionControl.h"
#include "engine/turn/TurnTestSupport.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

class ChooserTest : public TurnTest {
protected:
    void setUp(const std::vector<std::string>& rows, int32_t matchSquare = 1) {
        MatchConfig::Cof_MatchSquare = matchSquare;
        board(withFiller(rows));
        chooser = std::make_unique<AutoPlayAiControl>(pool, std::make_shared<MissionControl>(pool));
    }
    void special(int32_t column, int32_t row, PiecesEffectType effect) { at(column, row)->changePiecesEffect(effect); }
    // The chosen move, after the moves of the board as it stands were found.
    OperateInfoStr choose() {
        control->detectPossibleSwaps();
        const auto info = chooser->getCommendOperate();
        EXPECT_TRUE(info.has_value());
        return info.value_or(OperateInfoStr{});
    }
    int32_t scoreOf(int32_t columnA, int32_t rowA, int32_t columnB, int32_t rowB) {
        control->detectPossibleSwaps();
        const auto swap = control->fixedMatchSwap(columnA, rowA, columnB, rowB);
        EXPECT_TRUE(swap);
        return swap ? chooser->estimateWithFixedOperate(*swap) : -1;
    }
    void mission(MissionTypeEnum type, int32_t target, int32_t progress) {
        pool->missionTargetList.insert_or_assign(type, target);
        pool->missionProgressList.insert_or_assign(type, progress);
    }
    void TearDown() override {
        chooser.reset();
        TurnTest::TearDown();
    }

    std::unique_ptr<AutoPlayAiControl> chooser;
};

void expectSwap(const OperateInfoStr& info, CoordinateInt from, CoordinateInt to) {
    EXPECT_FALSE(info.douleClickMatch);
    EXPECT_EQ(CoordinateInt(info.startColumn, info.startRow), from);
    EXPECT_EQ(CoordinateInt(info.endColumn, info.endRow), to);
}

struct PairCase {
    PiecesEffectType a;
    PiecesEffectType b;  // None: a tap on a
    int32_t score;
};

class ChooserWeightTest : public ChooserTest, public ::testing::WithParamInterface<PairCase> {};

}  // namespace

TEST_P(ChooserWeightTest, ScoresSpecialsByTheirPairing) {
    const PairCase& c = GetParam();
    setUp({"---", "---"});
    special(0, 0, c.a);
    MatchSwap swap(at(0, 0), nullptr, 0, 0, 0, 0);
    if (c.b != PiecesEffect_None) {
        special(1, 0, c.b);
        swap.PiecesB = at(1, 0);
        swap.posB = CoordinateInt(1, 0);
    } else {
        swap.clickMatch = true;
    }
    EXPECT_EQ(chooser->estimateWithFixedOperate(swap), c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ChooserWeightTest,
    ::testing::Values(PairCase{PiecesEffect_Color, PiecesEffect_Color, 1000}, PairCase{PiecesEffect_Color, PiecesEffect_Bomb, 900},
                      PairCase{PiecesEffect_Vertical, PiecesEffect_Color, 900}, PairCase{PiecesEffect_Fish, PiecesEffect_Color, 900},
                      PairCase{PiecesEffect_Fish, PiecesEffect_Horizontal, 20}, PairCase{PiecesEffect_Bomb, PiecesEffect_Fish, 20},
                      PairCase{PiecesEffect_Bomb, PiecesEffect_Vertical, 10}, PairCase{PiecesEffect_Horizontal, PiecesEffect_Bomb, 10},
                      PairCase{PiecesEffect_Vertical, PiecesEffect_Horizontal, 0}, PairCase{PiecesEffect_Bomb, PiecesEffect_Bomb, 0},
                      PairCase{PiecesEffect_Fish, PiecesEffect_None, 3}, PairCase{PiecesEffect_Bomb, PiecesEffect_None, 2},
                      PairCase{PiecesEffect_Vertical, PiecesEffect_None, 2}, PairCase{PiecesEffect_Horizontal, PiecesEffect_None, 2}));

TEST_F(ChooserTest, AColourBombWithAColourBombComesFirst) {
    // The colour bomb at (0, 0) pairs first with the line special to its right, then with the colour
    // bomb above it; a line of five waits elsewhere.
    setUp({"------", "------", "AA-AA-", "--A---", "------", "------"});
    special(0, 0, PiecesEffect_Color);
    special(1, 0, PiecesEffect_Vertical);
    special(0, 1, PiecesEffect_Color);
    expectSwap(choose(), {0, 0}, {0, 1});
    // Without the second colour bomb, the pairing with the line special.
    at(0, 1)->changePiecesEffect(PiecesEffect_None);
    at(0, 1)->PiecesType = PiecesType_C;
    expectSwap(choose(), {0, 0}, {1, 0});
    // Without any colour bomb, the chain that makes one.
    at(0, 0)->changePiecesEffect(PiecesEffect_None);
    at(0, 0)->PiecesType = PiecesType_D;
    expectSwap(choose(), {2, 2}, {2, 3});
}

TEST_F(ChooserTest, MissionProgressRanksAnOrdinarySwapAboveTwoBombs) {
    // Two bombs side by side come first in the move list; a line of three of B comes later. Taps
    // are off: tapping a bomb would score 2.
    MatchConfig::Cof_EffectWithColor = 1;
    setUp({"-----", "BB---", "--B--", "-----", "-----"});
    special(0, 0, PiecesEffect_Bomb);
    special(1, 0, PiecesEffect_Bomb);
    // Everything scores 0: the first move of the list wins.
    expectSwap(choose(), {0, 0}, {1, 0});
    mission(Mission_ColorB, 10, 0);
    expectSwap(choose(), {2, 2}, {2, 3});
}

TEST_F(ChooserTest, AChainCountsTheMissionOnlyUpToWhatItStillNeeds) {
    setUp({"------", "------", "------", "AA-AA-", "--A---", "------"});
    // The line of five makes a colour bomb: 100.
    EXPECT_EQ(scoreOf(2, 1, 2, 2), 100);
    mission(Mission_ColorA, 7, 5);
    EXPECT_EQ(scoreOf(2, 1, 2, 2), 100 + 2 * 5);
    mission(Mission_ColorA, 7, 7);
    EXPECT_EQ(scoreOf(2, 1, 2, 2), 100);
    EXPECT_EQ(chooser->getFixedMissionNeedCount(Mission_ColorA), 0);
    mission(Mission_ColorA, 7, 9);
    EXPECT_EQ(chooser->getFixedMissionNeedCount(Mission_ColorA), 0);
}

TEST_F(ChooserTest, IceUnderAChainCountsForBothIceMissionsUnlessCovered) {
    setUp({"----", "----", "AA--", "--A-"});
    for (int32_t c = 0; c < 3; ++c) pool->createElementAtColumnRow(c, 1, Ele_Ice, 1);
    // The vine covers the ice of (0, 1); its piece still joins the chain.
    pool->createElementAtColumnRow(0, 1, Ele_Vine, 1);
    ASSERT_TRUE(pool->_items(0, 1)->isHaveTopOrderItem());
    EXPECT_EQ(scoreOf(2, 0, 2, 1), 0);
    mission(Mission_Ice, 3, 0);
    EXPECT_EQ(scoreOf(2, 0, 2, 1), 2 * 5);
    mission(Mission_BearBottomIce, 1, 0);
    EXPECT_EQ(scoreOf(2, 0, 2, 1), 2 * 2 * 5);
    mission(Mission_Ice, 3, 3);
    EXPECT_EQ(scoreOf(2, 0, 2, 1), 2 * 5);
}

TEST_F(ChooserTest, ATapIsAnsweredAsATapAndNoMoveAsNone) {
    MatchConfig::Cof_EffectWithColor = 2;
    setUp({"---", "---", "---"});
    control->detectPossibleSwaps();
    EXPECT_FALSE(chooser->getCommendOperate().has_value());
    special(1, 1, PiecesEffect_Fish);
    const OperateInfoStr info = choose();
    EXPECT_TRUE(info.douleClickMatch);
    EXPECT_EQ(CoordinateInt(info.startColumn, info.startRow), CoordinateInt(1, 1));
    EXPECT_EQ(CoordinateInt(info.endColumn, info.endRow), CoordinateInt(0, 0));
}
