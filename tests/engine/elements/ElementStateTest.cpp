/*
 * Drives single elements through their own state methods, with no board and no engine loop:
 * spawner masks and drop counters, portal travel lists, conveyor links, footprints, and the
 * countdowns of cat, magic box and lamp. Several tests are a sequence on one object, where an
 * expectation relies on the calls before it, so steps cannot be reordered freely. The lamp test
 * runs through a small helper that makes the turn-end calls in their required order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/elements/kinds/ItemBearBottomIce.h"
#include "engine/elements/kinds/ItemCat.h"
#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemIceBox.h"
#include "engine/elements/kinds/ItemLamp.h"
#include "engine/elements/kinds/ItemMagicBox.h"
#include "engine/elements/kinds/ItemPiecesCreate.h"
#include "engine/elements/kinds/ItemTransBoard.h"
#include "engine/elements/kinds/ItemTransmit.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchInfoDef.h"

using namespace MatchThree;

namespace {
// std::map iterates in ascending key order, so the expected lists must name the kinds by rising
// enum value: Pieces before Liquorice.
std::vector<DropElementTypeEnum> keysOf(const std::map<DropElementTypeEnum, int32_t>& map) {
    std::vector<DropElementTypeEnum> keys;
    for (const auto& [kind, value] : map) keys.push_back(kind);
    return keys;
}
}  // namespace

TEST(SpawnerMask, EnabledKindsStartTheirCountersTheOthersHaveNone) {
    ItemPiecesCreate spawner(2, 8);
    // Mask 5 is the Pieces bit 1 plus the Liquorice bit 4, so exactly these two kinds get
    // counters, starting at -1 for the interval and 0 for the sum.
    spawner.setItemLevel(5);
    EXPECT_EQ(spawner.ItemLevel(), 5);
    for (DropElementTypeEnum kind : ItemPiecesCreate::TotalDropAvailableList) {
        const bool enabled = kind == DropElementType_Pieces || kind == DropElementType_Liquorice;
        EXPECT_EQ(spawner.checkDropAvailable(kind), enabled) << kind;
    }
    const std::vector<DropElementTypeEnum> enabled{DropElementType_Pieces, DropElementType_Liquorice};
    EXPECT_EQ(keysOf(spawner.totalDropWhenLastDrop), enabled);
    EXPECT_EQ(keysOf(spawner.intervalWithElementDrop), enabled);
    EXPECT_EQ(keysOf(spawner.sumElementDrop), enabled);
    EXPECT_EQ(spawner.getIntervalWithElementDrop(DropElementType_Liquorice), -1);
    EXPECT_EQ(spawner.getSumElementDrop(DropElementType_Pieces), 0);
    EXPECT_FALSE(spawner.checkDropAvailable(DropElementType_None));
}

TEST(SpawnerMask, OnlyAnExactMaskDropsOneKindOnly) {
    const struct {
        // 4 is Liquorice alone. 5 and 6 contain it together with another bit, and 0 contains
        // nothing, so a plain test for the bit would not be enough.
        int32_t mask;
        bool liquoriceOnly;
    } cases[] = {{4, true}, {5, false}, {0, false}, {6, false}};
    for (const auto& c : cases) {
        ItemPiecesCreate spawner(0, 8);
        spawner.setItemLevel(c.mask);
        EXPECT_EQ(spawner.checkDropElementOnly(DropElementType_Liquorice), c.liquoriceOnly) << c.mask;
    }
}

// A kind the new mask drops becomes unavailable but keeps its counts; a kind it enables starts over.
TEST(SpawnerMask, RemaskingKeepsTheCountsOfDisabledKinds) {
    ItemPiecesCreate spawner(0, 8);
    spawner.setItemLevel(DropElementType_Pieces | DropElementType_Coin);
    spawner.increaseCreateEleCount(3);
    spawner.increaseSumElementDrop(DropElementType_Coin);
    spawner.setTotalDropWhenLastDrop(DropElementType_Coin, spawner.getTotalDropCount());
    spawner.setIntervalWithElementDrop(DropElementType_Pieces, 4);

    // Pieces was already enabled, yet its interval goes from 4 back to -1: setting a mask restarts
    // the kinds it contains. The total count of 3 belongs to the spawner as a whole and stays.
    spawner.setItemLevel(DropElementType_Pieces);
    EXPECT_FALSE(spawner.checkDropAvailable(DropElementType_Coin));
    EXPECT_EQ(spawner.getSumElementDrop(DropElementType_Coin), 1);
    EXPECT_EQ(spawner.getTotalDropWhenLastDrop(DropElementType_Coin), 3);
    EXPECT_EQ(spawner.getIntervalWithElementDrop(DropElementType_Pieces), -1);
    EXPECT_EQ(spawner.getTotalDropCount(), 3);
}

TEST(Portal, EndsAndTravellingElements) {
    ItemTransmit entrance(1, 8, 6, 2, TransmitType_In);
    EXPECT_EQ(entrance.ElementType(), Ele_Transmit_In);
    entrance.TransmitType = TransmitType_Out;
    EXPECT_EQ(entrance.ElementType(), Ele_Transmit_Out);
    EXPECT_TRUE(entrance.IsShowOnChessboard);

    auto iceBox = std::make_shared<ItemIceBox>(1);
    auto fly = std::make_shared<ItemFly>(2);
    entrance.addTransmitingItem(iceBox);
    entrance.addTransmitingItem(fly);
    entrance.addTransmitingItem(iceBox);
    EXPECT_EQ(entrance.getFixedTransmitingItem(ItemType_Fly), fly);
    EXPECT_EQ(entrance.getFixedTransmitingItem(ItemType_Snow), nullptr);
    // The ice box was added twice; one removal takes the first entry only and the order of the
    // rest stays, leaving fly, then ice box.
    entrance.removeTransmitingItem(iceBox);
    EXPECT_EQ(entrance.getAllTransmitingItem(), (std::vector<std::shared_ptr<ItemBase>>{fly, iceBox}));
    entrance.clearTransmitingItems();
    EXPECT_TRUE(entrance.getAllTransmitingItem().empty());
}

// A closed conveyor loop does not keep its cells alive.
TEST(Conveyor, LoopOfCellsIsReleased) {
    std::weak_ptr<ItemTransBoard> watch;
    {
        auto a = std::make_shared<ItemTransBoard>(0, 0, Direction_Right, 1, 0);
        auto b = std::make_shared<ItemTransBoard>(1, 0, Direction_Left, 0, 0);
        // The two cells point at each other. Were TargetTransBoard an owning pointer, each would
        // keep the other alive after the block and the weak_ptr would not expire.
        a->TargetTransBoard = b;
        b->TargetTransBoard = a;
        watch = a;
    }
    EXPECT_TRUE(watch.expired());
}

TEST(BearUnderIce, FootprintUprightAndTurned) {
    ItemBearBottomIce bear(2);
    // Covers 2 columns with rising numbers and 4 rows with falling numbers from the given cell,
    // listed column by column: rows 8 to 5 in column 3, then in column 4. Turning swaps the two
    // sizes but keeps the start cell.
    bear.setPositionAndRotate(3, 8, false);
    EXPECT_EQ(bear.HoldColumn, 2);
    EXPECT_EQ(bear.HoldRow, 4);
    EXPECT_EQ(bear.getHoldPositionList(), (std::vector<CoordinateInt>{{3, 8}, {3, 7}, {3, 6}, {3, 5}, {4, 8}, {4, 7},
                                                                       {4, 6}, {4, 5}}));
    bear.setPositionAndRotate(3, 8, true);
    EXPECT_EQ(bear.HoldColumn, 4);
    EXPECT_EQ(bear.HoldRow, 2);
    EXPECT_EQ(bear.getHoldPositionList(), (std::vector<CoordinateInt>{{3, 8}, {3, 7}, {4, 8}, {4, 7}, {5, 8}, {5, 7},
                                                                       {6, 8}, {6, 7}}));
}

TEST(Cat, HidingKeepsItsRemainingTime) {
    ItemCat cat;
    cat.intoHide();
    EXPECT_TRUE(cat.getIsHide());
    EXPECT_FLOAT_EQ(cat.getHideRemainTime(), MatchConfig::Cof_Time_CatHide);
    cat.decreaseHideRemainTime(0.1f);
    cat.intoHide();
    EXPECT_FLOAT_EQ(cat.getHideRemainTime(), MatchConfig::Cof_Time_CatHide - 0.1f);
    cat.cancleHide();
    EXPECT_FALSE(cat.getIsHide());
    EXPECT_FLOAT_EQ(cat.getHideRemainTime(), 0.0f);
}

TEST(CutDownTime, CountsPastZeroOnceThenStops) {
    ItemMagicBox box(1);
    box.CutDownTime = 0.1f;
    // 0.1 - 0.25 = -0.15: the call that crosses zero still counts and returns true. The next finds
    // the value below zero, changes nothing and returns false.
    EXPECT_TRUE(box.decreaseCDTime(0.25f));
    EXPECT_FLOAT_EQ(box.CutDownTime, -0.15f);
    EXPECT_FALSE(box.decreaseCDTime(0.25f));
    EXPECT_FLOAT_EQ(box.CutDownTime, -0.15f);
}

TEST(Egg, HatchesOnlyWhenBrokenOpenAndFree) {
    ItemEgg egg(1, 1, 1);
    EXPECT_FALSE(egg.isBroodEnable());
    egg.NeedBrood = true;
    EXPECT_TRUE(egg.isBroodEnable());
    egg.FreezeRound = 1;
    EXPECT_FALSE(egg.isBroodEnable());
    egg.FreezeRound = 0;
    egg.waitTimeList.emplace_back(2, 0.5f);
    EXPECT_FALSE(egg.isBroodEnable());
    egg.waitTimeList.clear();
    egg.MatchRecoverState = MatchRecover_Ing;
    EXPECT_FALSE(egg.isBroodEnable());
    EXPECT_EQ(egg.getMaxLevel(), 3);
}

namespace {
// The lamp control's turn end, as it uses the lamp's counter.
void lampTurnEnd(ItemLamp& lamp) {
    // Counting comes first. After a hit the counter is 2: the first turn end lowers it to 1 and
    // returns, the second reaches 0, resets it and lets the lamp rise from 1 to 2.
    lamp.decreaseRecoverCountDown();
    if (lamp.getRecoverCountDown() > 0) return;
    lamp.resetRecoverCountDown();
    lamp.tryUpgrade();
}
}  // namespace

TEST(Lamp, RisesByItselfToTwoAndWaitsAfterAHit) {
    ItemLamp lamp(2);
    auto hit = std::make_shared<MatchInfoDef>(MatchType_Bomb);
    EXPECT_TRUE(lamp.itemMatchDecreaseLevel(1, hit));
    EXPECT_EQ(lamp.ItemLevel(), 1);
    lampTurnEnd(lamp);
    EXPECT_EQ(lamp.getRecoverCountDown(), 1);
    EXPECT_EQ(lamp.ItemLevel(), 1);
    lampTurnEnd(lamp);
    EXPECT_EQ(lamp.ItemLevel(), 2);

    // At level 2 the lamp refuses to rise and leaves the counter at 0, so resetting it is the
    // caller's job.
    lamp.RecoverCountDown = 0;
    EXPECT_FALSE(lamp.tryUpgrade());
    EXPECT_EQ(lamp.getRecoverCountDown(), 0);

    ItemLamp bright(3);
    lampTurnEnd(bright);
    EXPECT_EQ(bright.ItemLevel(), 3);
}
