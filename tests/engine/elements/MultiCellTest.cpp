#include <gtest/gtest.h>

#include <vector>

#include "ElementTestSupport.h"
#include "engine/elements/kinds/ItemBowling.h"
#include "engine/elements/kinds/ItemCollectionCreator.h"
#include "engine/elements/kinds/ItemDrill.h"
#include "engine/elements/kinds/ItemFruitDish.h"
#include "engine/elements/kinds/ItemJellyBomb.h"
#include "engine/elements/kinds/ItemJellyCake.h"
#include "engine/elements/kinds/ItemPotion.h"
#include "engine/elements/kinds/ItemSafeBox.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

template <typename Kind>
void expectAllMatching(const std::vector<std::shared_ptr<Kind>>& cells, float processTime) {
    for (const auto& cell : cells) {
        EXPECT_EQ(cell->MatchState, MatchState_Matching);
        EXPECT_FLOAT_EQ(cell->MatchProcessTime, processTime);
    }
}

std::vector<std::shared_ptr<ItemCollectionCreator>> makeCreator(int32_t count) {
    auto reality = std::make_shared<ItemCollectionCreator>(nullptr, count);
    std::vector<std::shared_ptr<ItemCollectionCreator>> cells{reality};
    for (int i = 0; i < 3; ++i) {
        auto cell = std::make_shared<ItemCollectionCreator>(reality, count);
        reality->addLinkedObject(cell);
        cells.push_back(cell);
    }
    return cells;
}

}  // namespace

// Any cell answers with the reality's lists and level; the reality comes first among all cells.
TEST(MultiCell, EveryCellSharesTheRealitysListsAndLevel) {
    auto bomb = makeSquare<ItemJellyBomb>(3, 5);
    for (const auto& cell : bomb) {
        ASSERT_EQ(cell->getAllObject().size(), 4u);
        EXPECT_EQ(cell->getAllObject().front(), bomb[0]);
        EXPECT_EQ(cell->getLinkedObject(), (std::vector<std::shared_ptr<ItemMultiLink>>{bomb[1], bomb[2], bomb[3]}));
    }
    EXPECT_TRUE(bomb[0]->isReality());
    EXPECT_FALSE(bomb[3]->isReality());
    EXPECT_EQ(bomb[3]->CornerType, SquareCorner_LeftBottom);

    bomb[2]->ItemLevel(5);
    EXPECT_EQ(bomb[0]->ItemLevel(), 5);
    EXPECT_EQ(bomb[1]->ItemLevel(), 5);

    // Asked of a linked cell, every cell ends Matching with the kind's time.
    auto dish = makeSquare<ItemFruitDish>(3, 5);
    dish[1]->allIntoMatching();
    expectAllMatching(dish, MatchConfig::Cof_MatchTime_ItemFruitDish);

    bomb[0]->onDelete();
    EXPECT_TRUE(bomb[0]->getAllObject().empty());
}

// One step of hits on two cells of a jelly bomb takes one level: the reality's recovery shields
// every cell. At 0 the bomb stays idle for its control.
TEST(MultiCell, JellyBombRecoveryShieldsEveryCell) {
    auto bomb = makeSquare<ItemJellyBomb>(3, 5);
    EXPECT_TRUE(hitThroughEntry(*bomb[1], cause(MatchType_Bomb)));
    EXPECT_FALSE(hitThroughEntry(*bomb[3], cause(MatchType_Bomb)));
    EXPECT_EQ(bomb[0]->ItemLevel(), 7);
    EXPECT_EQ(bomb[0]->MatchRecoverState, MatchRecover_Ing);

    bomb[0]->MatchRecoverState = MatchRecover_None;
    EXPECT_TRUE(hitThroughEntry(*bomb[2], cause(MatchType_StepToEffect)));
    EXPECT_EQ(bomb[0]->ItemLevel(), 0);
    EXPECT_TRUE(bomb[0]->isMatchStateNone());
}

// A jelly cake wears down per cell: a hit cell recovers even at 0, the others keep their level.
TEST(MultiCell, JellyCakeCellsKeepTheirOwnLevels) {
    auto cake = makeSquare<ItemJellyCake>(3, 5);
    cake[2]->ItemLevel(1);
    EXPECT_TRUE(hitThroughEntry(*cake[2], cause(MatchType_Bomb)));
    EXPECT_EQ(cake[2]->ItemLevel(), 0);
    EXPECT_EQ(cake[2]->MatchRecoverState, MatchRecover_Ing);
    EXPECT_TRUE(hitThroughEntry(*cake[0], cause(MatchType_Bomb)));
    EXPECT_EQ(cake[0]->ItemLevel(), 1);
    EXPECT_EQ(cake[1]->ItemLevel(), 2);
    EXPECT_EQ(cake[3]->ItemLevel(), 2);
    EXPECT_TRUE(cake[1]->isMatchRecoverStateNone());
}

// A blast over all four cells of a fruit dish takes four levels, each hit cell recovering alone;
// the hit that empties it matches all four cells.
TEST(MultiCell, FruitDishCellsRecoverOnTheirOwn) {
    auto dish = makeSquare<ItemFruitDish>(3, 5);
    for (const auto& cell : dish) EXPECT_TRUE(hitThroughEntry(*cell, cause(MatchType_Bomb)));
    EXPECT_EQ(dish[0]->ItemLevel(), 4);
    for (const auto& cell : dish) {
        EXPECT_EQ(cell->MatchRecoverState, MatchRecover_Ing);
        EXPECT_FLOAT_EQ(cell->MatchRecoverTime, MatchConfig::Cof_MatchRecoverTime_FruitDish);
    }
    for (const auto& cell : dish) countDown(*cell, 1.0f);
    EXPECT_TRUE(hitThroughEntry(*dish[3], cause(MatchType_StepToEffect)));
    expectAllMatching(dish, MatchConfig::Cof_MatchTime_ItemFruitDish);
}

// A safe box forwards hits to its reality, whose level is the one the level file gave.
TEST(MultiCell, SafeBoxForwardsToItsReality) {
    auto box = makeSquare<ItemSafeBox>(3, 5, 2);
    EXPECT_TRUE(hitThroughEntry(*box[3], cause(MatchType_Bomb)));
    EXPECT_EQ(box[0]->ItemLevel(), 1);
    EXPECT_EQ(box[0]->MatchRecoverState, MatchRecover_Ing);
    EXPECT_FALSE(hitThroughEntry(*box[1], cause(MatchType_Bomb)));
    countDown(*box[0], 1.0f);
    EXPECT_TRUE(hitThroughEntry(*box[2], cause(MatchType_Bomb)));
    expectAllMatching(box, MatchConfig::Cof_MatchTime_ItemSafeBox);
    EXPECT_TRUE(box[0]->isMatchRecoverStateNone());
}

// Hits bring a creator down to 1 and no further; its counts are the reality's from any cell.
TEST(MultiCell, CollectionCreatorStopsAtOne) {
    auto creator = makeCreator(3);
    EXPECT_EQ(creator[0]->ItemLevel(), ItemCollectionCreator::CC_Max_Level);
    creator[0]->ItemLevel(2);
    EXPECT_TRUE(hitThroughEntry(*creator[2], cause(MatchType_StepToEffect)));
    EXPECT_EQ(creator[0]->ItemLevel(), 1);
    countDown(*creator[0], 1.0f);
    EXPECT_FALSE(hitThroughEntry(*creator[1], cause(MatchType_Bomb)));
    EXPECT_TRUE(creator[0]->isMatchStateNone());

    creator[3]->setRemainCollectionCreateNum(1);
    EXPECT_EQ(creator[0]->getRemainCollectionCreateNum(), 1);
    EXPECT_EQ(creator[1]->getTotalCollectionCreateNum(), 3);
    EXPECT_EQ(creator[2]->CornerType, SquareCorner_None);
}

TEST(MultiCell, DrillDirectionIsTheUnitStep) {
    const struct {
        int32_t direction;
        CoordinateInt step;
    } cases[] = {{Direction_Top, {0, 1}},   {Direction_Right, {1, 0}}, {Direction_Down, {0, -1}},
                 {Direction_Left, {-1, 0}}, {Direction_None, {0, 0}},  {7, {0, 0}}};
    for (const auto& c : cases) {
        ItemDrill drill(nullptr, static_cast<DirectionTypeEnum>(c.direction), PiecesType_B, 4, 2);
        EXPECT_EQ(drill.Direction, c.step) << c.direction;
    }
}

// The first effect only opens the door; afterwards one match event takes one level however many
// cells it reaches, and separate events each take one.
TEST(MultiCell, BowlingBoxDoorAndMatchEvents) {
    auto box = makeSquare<ItemBowling>(3, 5);
    EXPECT_FALSE(box[2]->itemNeedPiecesRoundMatch(PiecesType_A));
    EXPECT_TRUE(hitThroughEntry(*box[2], cause(MatchType_Bomb, MatchWay_Normal, PiecesType_None, 11)));
    EXPECT_TRUE(box[1]->isDoorOpened());
    EXPECT_EQ(box[0]->ItemLevel(), ItemBowling::BowlingNum);
    EXPECT_EQ(box[0]->MatchRecoverState, MatchRecover_Ing);
    EXPECT_FLOAT_EQ(box[0]->MatchRecoverTime, MatchConfig::Cof_MatchTime_ItemBowlingDoor);
    EXPECT_TRUE(box[3]->itemNeedPiecesRoundMatch(PiecesType_A));
    EXPECT_TRUE(box[3]->itemNeedEffectRoundMatch(MatchType_Color, PiecesType_A));
    countDown(*box[0], 1.0f);

    // One bomb reaching two cells, then a second bomb in the same step.
    EXPECT_TRUE(hitThroughEntry(*box[0], cause(MatchType_Bomb, MatchWay_Normal, PiecesType_None, 12)));
    EXPECT_FALSE(hitThroughEntry(*box[3], cause(MatchType_Bomb, MatchWay_Normal, PiecesType_None, 12)));
    EXPECT_TRUE(hitThroughEntry(*box[1], cause(MatchType_Bomb, MatchWay_Normal, PiecesType_None, 13)));
    EXPECT_EQ(box[0]->ItemLevel(), 4);
    EXPECT_TRUE(box[0]->isMatchRecoverStateNone());

    EXPECT_TRUE(hitThroughEntry(*box[2], cause(MatchType_StepToEffect, MatchWay_Normal, PiecesType_None, 14)));
    expectAllMatching(box, MatchConfig::Cof_MatchTime_ItemBowlingBox);
}

// A closed box asked for every level opens and empties in the same hit.
TEST(MultiCell, BowlingBoxOpenedByAHitForAllLevels) {
    auto box = makeSquare<ItemBowling>(3, 5);
    EXPECT_TRUE(hitThroughEntry(*box[1], cause(MatchType_Drill)));
    EXPECT_EQ(box[0]->ItemLevel(), 0);
    expectAllMatching(box, MatchConfig::Cof_MatchTime_ItemBowlingBox);
}

class PotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        potion = makeSquare<ItemPotion>(3, 5);
        potion[0]->setPotionType(PiecesType_A, PiecesType_B, PiecesType_A, PiecesType_C);
    }
    std::vector<PiecesType> colours() const {
        const auto& list = potion[1]->getPotionTypeList();
        return {list.begin(), list.end()};
    }

    MatchDataPool pool;
    std::vector<std::shared_ptr<ItemPotion>> potion;
};

// A match of colour A beside RightTop clears the first slot holding A (RightTop's own slot holds
// B); beside LeftBottom it clears that cell's own slot.
TEST_F(PotionTest, ColouredHitClearsTheCellsSlotOrTheFirstOfItsColour) {
    EXPECT_EQ(potion[1]->SortIndex, 1);
    EXPECT_EQ(potion[2]->SortIndex, 3);
    EXPECT_EQ(potion[3]->SortIndex, 2);
    EXPECT_TRUE(potion[1]->itemNeedPiecesRoundMatch(PiecesType_A));
    EXPECT_FALSE(potion[1]->itemNeedPiecesRoundMatch(PiecesType_D));
    EXPECT_TRUE(hitThroughEntry(*potion[1], cause(MatchType_NormalRound, MatchWay_Normal, PiecesType_A)));
    EXPECT_EQ(colours(), (std::vector<PiecesType>{PiecesType_None, PiecesType_B, PiecesType_A, PiecesType_C}));
    EXPECT_EQ(potion[0]->ItemLevel(), 3);

    SetUp();
    EXPECT_TRUE(hitThroughEntry(*potion[3], cause(MatchType_NormalRound, MatchWay_Normal, PiecesType_A)));
    EXPECT_EQ(colours(), (std::vector<PiecesType>{PiecesType_A, PiecesType_B, PiecesType_None, PiecesType_C}));
}

// A colourless hit on a cell whose slot is already empty clears the first coloured slot from a
// start drawn from the board stream, with exactly one draw.
TEST_F(PotionTest, ColourlessHitOnAnEmptySlotDrawsAStart) {
    potion[0]->setPotionType(PiecesType_None, PiecesType_None, PiecesType_B, PiecesType_None);
    pool.setChessBoardSeed(99);
    EXPECT_TRUE(hitThroughEntry(*potion[1], cause(MatchType_Bomb)));
    EXPECT_EQ(colours(), (std::vector<PiecesType>(4, PiecesType_None)));
    const int32_t next = MatchDataPool::RandomInt(0, 1000);

    pool.setChessBoardSeed(99);
    MatchDataPool::RandomInt(0, 3);
    EXPECT_EQ(MatchDataPool::RandomInt(0, 1000), next);

    // With the cell's own slot still coloured, nothing is drawn.
    SetUp();
    pool.setChessBoardSeed(99);
    EXPECT_TRUE(hitThroughEntry(*potion[2], cause(MatchType_Bomb)));
    EXPECT_EQ(colours(), (std::vector<PiecesType>{PiecesType_A, PiecesType_B, PiecesType_A, PiecesType_None}));
    const int32_t undrawn = MatchDataPool::RandomInt(0, 1000);
    pool.setChessBoardSeed(99);
    EXPECT_EQ(MatchDataPool::RandomInt(0, 1000), undrawn);
}

// One effect breaks the potion once, whichever cells it reaches.
TEST_F(PotionTest, OneMatchEventTakesOneLevel) {
    EXPECT_TRUE(hitThroughEntry(*potion[0], cause(MatchType_Bomb, MatchWay_Normal, PiecesType_None, 5)));
    EXPECT_FALSE(hitThroughEntry(*potion[2], cause(MatchType_Bomb, MatchWay_Normal, PiecesType_None, 5)));
    EXPECT_TRUE(hitThroughEntry(*potion[2], cause(MatchType_Bomb, MatchWay_Normal, PiecesType_None, 6)));
    EXPECT_EQ(potion[0]->ItemLevel(), 2);
    EXPECT_EQ(colours(), (std::vector<PiecesType>{PiecesType_None, PiecesType_B, PiecesType_A, PiecesType_None}));
}

// Asked for more levels than it has, the potion empties every slot and all cells are matched.
TEST_F(PotionTest, LastLevelWithAFullRequestEmptiesEverySlot) {
    potion[0]->ItemLevel(1);
    EXPECT_TRUE(hitThroughEntry(*potion[3], cause(MatchType_StepToEffect)));
    EXPECT_EQ(potion[0]->ItemLevel(), 0);
    EXPECT_EQ(colours(), (std::vector<PiecesType>(4, PiecesType_None)));
    expectAllMatching(potion, MatchConfig::Cof_MatchTime_ItemPotion);
}

// A refused hit does not leave its first cell behind for the next potion hit.
TEST_F(PotionTest, RefusedHitForgetsItsFirstCell) {
    auto spent = makeSquare<ItemPotion>(6, 5);
    spent[0]->ItemLevel(0);
    EXPECT_FALSE(spent[2]->itemMatchDecreaseLevel(1, cause(MatchType_Bomb)));
    EXPECT_TRUE(hitThroughEntry(*potion[1], cause(MatchType_Bomb)));
    EXPECT_EQ(colours(), (std::vector<PiecesType>{PiecesType_A, PiecesType_None, PiecesType_A, PiecesType_C}));
}

// No slot holds "no colour": a colourless neighbour hit does not reach a potion with cleared slots.
TEST_F(PotionTest, ClearedSlotsHoldNoColour) {
    potion[0]->setPotionType(PiecesType_None, PiecesType_B, PiecesType_None, PiecesType_None);
    EXPECT_FALSE(potion[2]->itemNeedPiecesRoundMatch(PiecesType_None));
    EXPECT_FALSE(potion[2]->itemNeedEffectRoundMatch(MatchType_Color, PiecesType_None));
    EXPECT_TRUE(potion[2]->itemNeedEffectRoundMatch(MatchType_Color, PiecesType_B));
}

TEST_F(PotionTest, CoordinatesInSlotOrder) {
    const auto& cells = potion[2]->getPotionCoordinateList();
    EXPECT_EQ(cells[0], CoordinateInt(3, 5));
    EXPECT_EQ(cells[1], CoordinateInt(4, 5));
    EXPECT_EQ(cells[2], CoordinateInt(3, 4));
    EXPECT_EQ(cells[3], CoordinateInt(4, 4));
}
