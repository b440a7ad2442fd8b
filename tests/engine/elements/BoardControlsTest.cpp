// Bears under ice, honey bears, eggs, collectible creators, collectable exits, cats and oversize
// boards, from the worked examples of their rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BattleTestSupport.h"
#include "ElementTestSupport.h"
#include "engine/TestSupport.h"
#include "engine/elements/kinds/ItemBearBottomIce.h"
#include "engine/elements/kinds/ItemCat.h"
#include "engine/elements/kinds/ItemCatNest.h"
#include "engine/elements/kinds/ItemCollectionCreator.h"
#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/controls/BearBottomIceControl.h"
#include "engine/elements/controls/BearInHoneyControl.h"
#include "engine/elements/controls/CatControl.h"
#include "engine/elements/controls/CollectPiecesControl.h"
#include "engine/elements/controls/CollectionCreatorControl.h"
#include "engine/elements/controls/EggControl.h"
#include "engine/elements/controls/OverSizeChessboardControl.h"
#include "engine/elements/controls/ElementRecordView.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/messages/ElementMessages.h"

using namespace MatchThree;
using namespace MatchThree::test;
using Cells = std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>>;

namespace {

// Ice on columns 0-5, rows 1-6, every cell a possible bear anchor; an upright bear of size 1 is
// already at (0, 6).
std::string bearLevel(const nlohmann::json& randomBear) {
    Cells cells;
    // The loop makes 36 iced cells, columns 0 to 5 by rows 1 to 6, and marks each one as an
    // anchor.
    for (int32_t c = 0; c <= 5; ++c)
        for (int32_t r = 1; r <= 6; ++r) cells[{c, r}] = {Ele_Ice, 1, Ele_RandomBearPos, 1};
    // These assignments replace the loop's entries rather than add to them, so (0, 6) and (0, 5),
    // the two cells the upright bear covers, stay iced but lose their anchor marks. That leaves 34
    // anchors for random bears.
    cells[{0, 6}] = {Ele_Ice, 1, Ele_BearBottomIce, 1, 1};
    cells[{0, 5}] = {Ele_Ice, 1};
    return levelText(9, 9, cells, {{"randomBear", randomBear}});
}

}  // namespace

// Placement is random, so the rules are checked over twelve seeds instead of against one expected
// layout. The randomBear list is read in pairs, one pair per size starting at size 1, with the
// count first: {3, 2, 1, 2} asks for three bears of size 1 and one of size 2. With the level's own
// bear that makes the 5 expected here.
TEST(BearBottomIceControl, RandomBearsLieOnIceApartFromEachOtherAndFromTheLevelsBear) {
    onFreshThread([] {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            // Three bears of size 1 and one of size 2, either way round.
            Battle battle(bearLevel({3, 2, 1, 2}), seed);
            const auto bears = recordsOf<ItemBearBottomIce>(*battle.pool, Ele_BearBottomIce);
            ASSERT_EQ(bears.size(), 5u) << "seed " << seed;
            // One set serves all bears of a seed, the level's own included, so insert reports
            // false as soon as any two bears share a cell.
            std::set<std::pair<int32_t, int32_t>> used;
            for (const auto& bear : bears) {
                for (const auto& cell : bear->getHoldPositionList()) {
                    EXPECT_TRUE(used.insert({cell.column, cell.row}).second) << "seed " << seed << " overlaps";
                    EXPECT_TRUE(battle.pool->_items(cell.column, cell.row)->isHaveFixedItem(Ele_Ice));
                }
            }
            // For these bears the item level is the size, so exactly one record may have level 2.
            EXPECT_EQ(std::count_if(bears.begin(), bears.end(), [](const auto& b) { return b->ItemLevel() == 2; }), 1);
        }
    });
}

// On a board of two view windows each focus point places its own bears, inside its own window.
TEST(BearBottomIceControl, EachFocusPointPlacesItsOwnRandomBearsInItsWindow) {
    onFreshThread([] {
        ScopedSetting<int32_t> columns(MatchConfig::Cof_ColumnNum, 9);
        ScopedSetting<int32_t> rows(MatchConfig::Cof_RowNum, 9);
        // 9 x 17, windows of rows 0-8 and 8-16: ice and anchors on rows 1-6 and 10-15 only.
        Cells cells;
        // Rows 7 to 9 stay bare, which keeps ice away from row 8, the row both windows share. A
        // bear needs ice under every cell, so none can straddle the windows, and each belongs
        // clearly to one of them.
        for (int32_t c = 0; c < 9; ++c)
            for (int32_t r : {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15}) cells[{c, r}] = {Ele_Ice, 1, Ele_RandomBearPos, 1};
        // One outer entry per focus point, in the order of the focus list. The last number of each
        // triple is how many bears that window gets: 2 around (4, 4) and 3 around (4, 12).
        const nlohmann::json perFocus = {{{Ele_BearBottomIce, 1, 2}}, {{Ele_BearBottomIce, 1, 3}}};
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            Battle battle(levelText(9, 17, cells, {{"focus", {4, 4, 4, 12}}, {"multiCBRandomEle", perFocus}}), seed);
            int lower = 0;
            int upper = 0;
            for (const auto& bear : recordsOf<ItemBearBottomIce>(*battle.pool, Ele_BearBottomIce)) {
                for (const auto& cell : bear->getHoldPositionList()) EXPECT_TRUE(battle.pool->_items(cell.column, cell.row)->isHaveFixedItem(Ele_Ice));
                // With ice only on rows 1 to 6 and 10 to 15, a bear's row is at most 6 or at least
                // 10, so comparing with 7 sorts every bear without doubt.
                ++(bear->Row <= 7 ? lower : upper);
            }
            EXPECT_EQ(lower, 2) << "seed " << seed;
            EXPECT_EQ(upper, 3) << "seed " << seed;
        }
    });
}

// The request can't be met with any seed: three bears of 18 cells need 54, and the area has 36.
// The search therefore has to give up by itself, or building the battle would never return.
TEST(BearBottomIceControl, PlacementWithoutRoomEndsAndCreatesNothing) {
    onFreshThread([] {
        // A bear of size 3 needs 3 x 6 or 6 x 3 iced cells; the area is 6 x 6 but the level's bear
        // and a second size-3 bear leave no room for the third.
        Battle battle(bearLevel({0, 0, 0, 0, 3, 2}), 3);
        // The one bear left is the level's own. A request that cannot be met in full leaves no
        // random bear behind, not even one that would have fitted.
        EXPECT_EQ(battle.pool->getElementCount(Ele_BearBottomIce), 1);
    });
}

TEST(BearBottomIceControl, ABearWithoutIceIsCollectedAndItsCellsQueued) {
    onFreshThread([] {
        // Both cells of the upright bear, (1, 2) and (1, 1), need ice in the level text, since the
        // first check below expects a bear that is still covered.
        Battle battle(levelText(9, 9, {{{1, 2}, {Ele_Ice, 1, Ele_BearBottomIce, 1, 1}}, {{1, 1}, {Ele_Ice, 1}}}));
        auto control = battle.control<BearBottomIceControl>();
        ASSERT_TRUE(control);
        EXPECT_FALSE(control->checkBearBottomIceCollect());
        for (const auto& ice : recordsOf<ItemBase>(*battle.pool, Ele_Ice)) {
            // An element is held both by its cell and by the pool's records. The ice is taken out
            // of both, so that it is gone whichever of the two the control consults.
            battle.pool->_items(ice->Column, ice->Row)->removeItem(ice);
            battle.pool->removeElementRecord(ice);
        }
        EXPECT_TRUE(control->checkBearBottomIceCollect());
        EXPECT_EQ(battle.pool->getElementCount(Ele_BearBottomIce), 0);
        // The bear's record is gone after the first successful check, so a repeated check finds
        // nothing and must not report a second collection.
        EXPECT_FALSE(control->checkBearBottomIceCollect());
    });
}

// The mission wants 5 bears and the level lays 3, so the control has to hide 2 more in the free
// honey at (5, 4) and (6, 4). If both cells qualify the count is 3 + 2 = 5. If only the first
// does, it stops at 4, short of the target, rather than use an unsuitable cell.
TEST(BearInHoneyControl, MissionTargetFillsQualifyingHoneyOnly) {
    struct Case {
        // When true, the cell at (6, 4) also holds Ele_Empty, which disqualifies its honey.
        bool secondFreeHoneyEmptied;
        int32_t bears;
    };
    for (const Case& c : {Case{false, 5}, Case{true, 4}}) {
        onFreshThread([&] {
            Cells cells;
            for (int32_t col = 0; col < 3; ++col) cells[{col, 4}] = {Ele_Honey, 1, Ele_BearInHoney, 1};
            cells[{5, 4}] = {Ele_Honey, 1};
            cells[{6, 4}] = c.secondFreeHoneyEmptied ? std::vector<int32_t>{Ele_Empty, 1, Ele_Honey, 1}
                                                     : std::vector<int32_t>{Ele_Honey, 1};
            Battle battle(levelText(9, 9, cells, {{"mission", {Mission_BearInHoney, 5}}}));
            EXPECT_EQ(battle.pool->getElementCount(Ele_BearInHoney), c.bears);
        });
    }
}

TEST(BearInHoneyControl, ABearIsCollectedOnceItsHoneyIsWornDown) {
    onFreshThread([] {
        Battle battle(levelText(9, 9, {{{2, 4}, {Ele_Honey, 1, Ele_BearInHoney, 1}}}, {{"mission", {Mission_BearInHoney, 1}}}));
        auto control = battle.control<BearInHoneyControl>();
        const auto honey = battle.pool->_items(2, 4)->getTopOrderItem();
        ASSERT_TRUE(control && honey);
        // This frame runs with the honey still at level 1 and shows that updating alone does not
        // collect the bear.
        control->update(0.016f);
        EXPECT_EQ(battle.pool->getElementCount(Ele_BearInHoney), 1);
        honey->ItemLevel(0);
        // The honey is worn down but no frame has run since. The control must already report
        // unfinished work here, or a turn could end before the bear is counted.
        EXPECT_FALSE(control->handleComplete());
        control->update(0.016f);
        EXPECT_EQ(battle.pool->getElementCount(Ele_BearInHoney), 0);
        EXPECT_EQ(*battle.pool->missionProgressList.get(Mission_BearInHoney), 1);
        EXPECT_TRUE(control->handleComplete());
    });
}

TEST(EggControl, ABrokenEggTurnsTheCandidatesItFindsAndDrawsOncePerPiece) {
    onFreshThread([] {
        // Two plain pieces qualify; the B piece and the bomb do not.
        auto pool = boardOf({"A.B", "a.A", "..."});
        pool->EggCreateNum = 3;
        auto egg = std::dynamic_pointer_cast<ItemEgg>(pool->createElementAtColumnRow(1, 0, Ele_Egg, 1));
        egg->NeedBrood = true;
        EggControl control(pool);
        MessageLog log({Msg_ItemEggBrood});
        // The seed is set just before the check so that its draws can be counted. The value drawn
        // right after it shows how far the stream has moved; replaying the seed with three draws
        // must lead to the same value. Fewer or more draws would shift every later random result
        // of a seeded battle.
        pool->setChessBoardSeed(99);
        ASSERT_TRUE(control.checkEggBrood());
        const int32_t afterCheck = MatchDataPool::RandomInt(0, 1000);
        pool->setChessBoardSeed(99);
        for (int i = 0; i < 3; ++i) MatchDataPool::RandomInt(0, 1);
        EXPECT_EQ(afterCheck, MatchDataPool::RandomInt(0, 1000)) << "three draws, the third taking nothing";

        const auto brood = log.last<MsgItemEggBrood>();
        ASSERT_TRUE(brood);
        // Three pieces are asked for but only two qualify, so the list holds 2 and the shortfall
        // is no error.
        EXPECT_EQ(brood->replaceList.size(), 2u);
        EXPECT_EQ(pool->getPiecesWithPos(0, 2)->PiecesType, PiecesType_B);
        EXPECT_EQ(pool->getPiecesWithPos(2, 1)->PiecesType, PiecesType_B);
        EXPECT_NE(pool->getPiecesWithPos(0, 1)->PiecesType, PiecesType_B) << "a special is never turned";
        // Hatching resets the egg: it was created at level 1 and stands at 3 afterwards, with its
        // hatch request cleared.
        EXPECT_EQ(egg->ItemLevel(), 3);
        EXPECT_FALSE(egg->NeedBrood);
        // Released in the first frame after the check (hatching at the end of a turn).
        EXPECT_FALSE(control.handleComplete());
        control.update(0.016f);
        EXPECT_TRUE(pool->getPiecesWithPos(0, 2)->NormalMatchEnable);
        control.update(0.016f);
        EXPECT_TRUE(control.handleComplete());
    });
}

TEST(EggControl, InImmediateModeTheFrameHatchesAndHoldsTheTurnedPieceForTheWait) {
    for (const bool immediate : {false, true}) {
        onFreshThread([immediate] {
            SCOPED_TRACE(immediate ? "immediate" : "end of turn");
            MatchConfig::Cof_EggBroodImmediately = immediate;
            MatchConfig::Cof_EggBroodWaitTime = 0.5f;
            auto pool = boardOf({"AAA", "...", "..."});
            // With one piece to create and three plain candidates, the draw picks which A turns,
            // so the test follows the piece named in the message instead of a fixed cell.
            pool->EggCreateNum = 1;
            auto egg = std::dynamic_pointer_cast<ItemEgg>(pool->createElementAtColumnRow(1, 0, Ele_Egg, 1));
            egg->NeedBrood = true;
            EggControl control(pool);
            MessageLog log({Msg_ItemEggBrood});
            control.update(0.016f);
            EXPECT_EQ(egg->NeedBrood, !immediate) << "only the immediate mode hatches in a frame";
            if (!immediate) {
                EXPECT_FALSE(log.last<MsgItemEggBrood>());
                // Ends this mode's run only; the checks below need the message that the immediate
                // mode alone has sent.
                return;
            }
            const auto brood = log.last<MsgItemEggBrood>();
            ASSERT_TRUE(brood);
            ASSERT_EQ(brood->replaceList.size(), 1u);
            const auto turned = brood->replaceList.front();
            EXPECT_EQ(turned->PiecesType, PiecesType_B);
            // The wait is 0.5 seconds. After this frame at most 0.016 + 0.3 = 0.316 have passed,
            // so the piece is still held; the next 0.3 brings the total to at least 0.6 and
            // releases it.
            control.update(0.3f);
            EXPECT_FALSE(turned->NormalMatchEnable) << "held while the hatch plays";
            EXPECT_FALSE(control.handleComplete());
            control.update(0.3f);
            EXPECT_TRUE(turned->NormalMatchEnable);
        });
    }
}

TEST(EggControl, AFrozenEggDoesNotHatch) {
    onFreshThread([] {
        auto pool = boardOf({"AAA", "...", "..."});
        auto egg = std::dynamic_pointer_cast<ItemEgg>(pool->createElementAtColumnRow(1, 0, Ele_Egg, 1));
        egg->NeedBrood = true;
        // The egg has its hatch request and there are three plain pieces to turn, so the freeze is
        // the only thing that can stop it.
        egg->FreezeRound = 1;
        EggControl control(pool);
        EXPECT_FALSE(control.checkEggBrood());
    });
}

// The value given at creation is the number of collectables the creator still has to make. A
// creator with 1 is spent after this frame and leaves the pool's records; one with 2 stays for
// another round.
TEST(CollectionCreatorControl, CreatorsCountDownAndTheLastCollectableRemovesThem) {
    struct Case {
        int32_t count;
        bool removed;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        onFreshThread([&] {
            auto pool = boardOf({"....", "....", "AAAA", "...."});
            auto creator =
                std::dynamic_pointer_cast<ItemCollectionCreator>(pool->createElementAtColumnRow(0, 3, Ele_CollectionCreator, c.count));
            ASSERT_TRUE(creator);
            // An effect piece and an empty cell; only the empty one qualifies.
            pool->getPiecesWithPos(3, 1)->changePiecesEffect(PiecesEffect_Bomb);
            // Only (3, 0) can be chosen, because (3, 1) now holds a bomb. The random choice has a
            // single outcome, and no seed is needed.
            pool->couldRandomCollectionCreatePosList = std::vector<CoordinateInt>{{3, 1}, {3, 0}};
            // Level 1 is the end of the countdown, so the next frame makes a collectable. The
            // level then returns to CC_Max_Level, even for a creator that is being removed.
            creator->ItemLevel(1);
            CollectionCreatorControl control(pool);
            MessageLog log({Msg_ItemCollectionCreate});
            control.update(0.016f);
            const auto made = log.last<MsgCollectionCreate>();
            ASSERT_TRUE(made);
            EXPECT_TRUE(made->isPiecesNewCreate);
            EXPECT_EQ(made->targetPieces, pool->getPiecesWithPos(3, 0));
            EXPECT_EQ(made->targetPieces->PiecesType, PiecesType_CollectA);
            EXPECT_EQ(*pool->collectCurrentList.get(Mission_CollectA), 1);
            EXPECT_EQ(creator->ItemLevel(), ItemCollectionCreator::CC_Max_Level);
            EXPECT_EQ(pool->getElementCount(Ele_CollectionCreator), c.removed ? 0 : 1);
            EXPECT_EQ(creator->MatchState == MatchState_Matching, c.removed);
            // A creator that still has work takes no hit while it recovers.
            EXPECT_EQ(creator->MatchRecoverState == MatchRecover_Ing, !c.removed);
            // Both cases still have something running after one frame, the removal in one and the
            // recovery in the other, so the turn has to wait.
            EXPECT_FALSE(control.handleComplete());
        });
    }
}

TEST(CollectPiecesControl, TheRefillKeepsTheMinimumButNeverMoreThanTheMissionsNeed) {
    struct Case {
        int32_t onBoardBefore;
        int32_t collected;
        // The expected value is the lower of two differences: the minimum less what is left on the
        // board, and what is still to collect less the same. For {2, 0} both are 3 - 1 = 2. For
        // {3, 2} they are 3 - 2 = 1 and 1 - 2 = -1, and the negative value is kept, not raised to
        // zero.
        int32_t expectedNeed;
    };
    // Minimum 3 and target 3: one left after the collection with three still to collect asks
    // for 2; two left with one still to collect caps the count at -1.
    for (const Case& c : {Case{2, 0, 2}, Case{3, 2, -1}}) {
        onFreshThread([&] {
            // The x is a collectable at (1, 0), the very cell that receives the exit.
            auto pool = boardOf({"...", "...", ".x."});
            pool->createElementAtColumnRow(1, 0, Ele_CollectOut, 1);
            pool->missionTargetList.insert_or_assign(Mission_CollectA, 3);
            pool->missionProgressList.insert_or_assign(Mission_CollectA, c.collected);
            pool->collectCurrentList.insert_or_assign(Mission_CollectA, c.onBoardBefore);
            pool->CollectMinNum = 3;
            CollectPiecesControl control(pool);
            MessageLog log({Msg_DropCollectOccur});
            control.checkCollect();
            // A second check in the same frame keeps the piece already marked.
            control.checkCollect();
            EXPECT_FALSE(control.handleComplete());
            // The first frame sends nothing; the collection is announced in the second. Exactly
            // one message then shows that the repeated check did not queue the piece twice.
            control.update(0.016f);
            EXPECT_TRUE(log.messages.empty());
            control.update(0.016f);
            ASSERT_EQ(log.messages.size(), 1u);
            EXPECT_EQ(*pool->collectCurrentList.get(Mission_CollectA), c.onBoardBefore - 1);
            EXPECT_EQ(pool->NeedCreateCollectNum, c.expectedNeed);
        });
    }
}

TEST(CollectPiecesControl, ACollectableThatArrivesAfterAnEmptyCheckIsMarkedByTheNext) {
    onFreshThread([] {
        auto pool = boardOf({"...", "...", "..."});
        pool->createElementAtColumnRow(1, 0, Ele_CollectOut, 1);
        CollectPiecesControl control(pool);
        // Checks that find nothing must leave no state behind that would make a later check skip
        // this exit.
        control.checkCollect();
        control.checkCollect();
        EXPECT_TRUE(control.willBeCollectedPiecesList.empty());
        pool->createPiecesAtColumnRow(1, 0, PiecesType_CollectA);
        control.checkCollect();
        // This has to be an assertion that stops the test, since front() on an empty list is
        // undefined.
        ASSERT_EQ(control.willBeCollectedPiecesList.size(), 1u);
        EXPECT_TRUE(control.willBeCollectedPiecesList.front()->WillBeCollect);
    });
}

TEST(CatControl, ACatWithoutNestIsCaughtOnceWhenItsHidingEnds) {
    onFreshThread([] {
        Battle battle(levelText(9, 9, {{{4, 4}, {Ele_CatNest, 1, 1}}}, {{"mission", {Mission_Cat, 1, 1, 500}}}));
        auto control = battle.control<CatControl>();
        // The level text lists only a nest; the battle supplies the cat that belongs to it.
        auto cat = recordsOf<ItemCat>(*battle.pool, Ele_Cat).front();
        auto nest = recordsOf<ItemCatNest>(*battle.pool, Ele_CatNest).front();
        // With the nest at level 0 and marked as empty, the cat has nowhere to return to when its
        // hiding ends.
        nest->ItemLevel(0);
        nest->ExistCat = false;
        cat->intoHide();
        // Sixty frames are 0.96 seconds, long enough for the hiding to end and for more frames to
        // follow. Progress must still be 1 after those, which shows that the cat is counted once.
        for (int frame = 0; frame < 60; ++frame) control->update(0.016f);
        EXPECT_EQ(battle.pool->getElementCount(Ele_Cat), 0);
        EXPECT_EQ(cat->MatchState, MatchState_MatchOver);
        EXPECT_EQ(*battle.pool->missionProgressList.get(Mission_Cat), 1);
        EXPECT_TRUE(control->handleComplete());
    });
}

TEST(CatControl, AHiddenCatReturnsToItsStandingNestWhichIsLockedWhileItSettles) {
    onFreshThread([] {
        Battle battle(levelText(9, 9, {{{4, 4}, {Ele_CatNest, 2, 1}}}));
        auto control = battle.control<CatControl>();
        auto cat = recordsOf<ItemCat>(*battle.pool, Ele_Cat).front();
        auto nest = recordsOf<ItemCatNest>(*battle.pool, Ele_CatNest).front();
        nest->ExistCat = false;
        cat->intoHide();
        EXPECT_FALSE(control->handleComplete());
        // The limit of 100 frames, 1.6 seconds, turns a cat that never comes back into a failed
        // check below instead of an endless loop.
        int32_t frames = 0;
        while (cat->getIsHide() && frames++ < 100) control->update(0.016f);
        EXPECT_FALSE(cat->getIsHide());
        EXPECT_TRUE(nest->ExistCat);
        EXPECT_TRUE(nest->isBeMatchLocked());
        // The lock has to be gone within 30 more frames, about 0.48 seconds; until then the nest
        // takes no hits.
        for (int frame = 0; frame < 30; ++frame) control->update(0.016f);
        EXPECT_FALSE(nest->isBeMatchLocked());
        EXPECT_TRUE(control->handleComplete());
    });
}

TEST(OverSizeChessboardControl, ZoneTargetsAccumulateAndTheFocusMoves) {
    onFreshThread([] {
        ScopedSetting<int32_t> columns(MatchConfig::Cof_ColumnNum, 9);
        ScopedSetting<int32_t> rows(MatchConfig::Cof_RowNum, 9);
        Cells cells;
        // Four ice cells lie in the first window, rows 0 to 8, and six in the second, rows 8 to
        // 16. Ice targets add up from zone to zone, so they are 4 and then 4 + 6 = 10. The colour
        // mission is not split: its full 5 is due in the first zone.
        for (int32_t c = 0; c < 4; ++c) cells[{c, 2}] = {Ele_Ice, 1};
        for (int32_t c = 0; c < 6; ++c) cells[{c, 12}] = {Ele_Ice, 1};
        Battle battle(levelText(9, 17, cells, {{"focus", {4, 4, 4, 12}}, {"mission", {Mission_Ice, 10, Mission_ColorA, 5}}}));
        auto control = battle.control<OverSizeChessboardControl>();
        ASSERT_TRUE(control);
        EXPECT_EQ(*control->currentTargetList.get(Mission_Ice), 4);
        EXPECT_EQ(*control->currentTargetList.get(Mission_ColorA), 5);
        battle.pool->missionProgressList.insert_or_assign(Mission_Ice, 4);
        control->update(0.016f);
        EXPECT_FALSE(control->isWillChangeFocus()) << "the colour mission holds the first zone";
        battle.pool->missionProgressList.insert_or_assign(Mission_ColorA, 5);
        control->update(0.016f);
        EXPECT_TRUE(control->isWillChangeFocus());
        // Swaps are locked from the moment the zone is done until the focus has moved, so no move
        // can be made on the window being left.
        EXPECT_TRUE(battle.pool->isGlobalSwapLocked());

        MessageLog log({Msg_ChessboardFocusChange});
        EXPECT_TRUE(control->checkMoveChessboardFocus());
        const auto moved = log.last<MsgChessboardFocusChange>();
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->nextRow, 12);
        EXPECT_FALSE(battle.pool->isGlobalSwapLocked());
        EXPECT_EQ(*control->currentTargetList.get(Mission_Ice), 10);
        // A window of 9 rows centred on row 12 starts at 12 - 4 = 8.
        EXPECT_EQ(MatchDataPool::MZ_StartRow, 8);

        // The last zone done: no move follows and swaps stay open for the missions left.
        battle.pool->missionProgressList.insert_or_assign(Mission_Ice, 10);
        control->update(0.016f);
        // The flag is set for the last zone too, so it alone does not mean that a move will
        // follow. Locking swaps here would leave the board stuck, as no focus change would come to
        // unlock them.
        EXPECT_TRUE(control->isWaitIntoNextZone);
        EXPECT_FALSE(control->checkMoveChessboardFocus());
        EXPECT_FALSE(battle.pool->isGlobalSwapLocked());
    });
}

TEST(OverSizeChessboardControl, ACollectableOnlyInTheCurrentWindowHoldsTheZone) {
    onFreshThread([] {
        ScopedSetting<int32_t> columns(MatchConfig::Cof_ColumnNum, 9);
        ScopedSetting<int32_t> rows(MatchConfig::Cof_RowNum, 9);
        Battle battle(levelText(9, 17, {}, {{"focus", {4, 4, 4, 12}}, {"mission", {Mission_CollectA, 1}}}));
        auto control = battle.control<OverSizeChessboardControl>();
        ASSERT_TRUE(control);
        auto shared = battle.pool->getPiecesWithPos(3, 8);
        ASSERT_TRUE(shared);
        shared->PiecesType = PiecesType_CollectA;
        // The type was written straight into the piece, so it still has to be entered in the
        // pool's records as a collectable.
        battle.pool->recordElement(shared);
        // Nothing has been collected towards the target of 1, yet the zone counts as complete. For
        // collectables the zone depends on what would be left behind, and a piece on the shared
        // row 8 moves along into the next window.
        EXPECT_TRUE(control->isCurrentMissionComplete()) << "row 8 lies in the next window too";
        auto onlyHere = battle.pool->getPiecesWithPos(3, 2);
        onlyHere->PiecesType = PiecesType_CollectA;
        battle.pool->recordElement(onlyHere);
        EXPECT_FALSE(control->isCurrentMissionComplete());
    });
}

TEST(BearInHoneyControl, TheClearingStrokeHitsIdleHoneyAndIgnoresHoneyThatRefuses) {
    onFreshThread([] {
        Battle battle(levelText(9, 9, {{{2, 4}, {Ele_Honey, 2}}, {{5, 4}, {Ele_Honey, 1}}}));
        auto control = battle.control<BearInHoneyControl>();
        const auto locked = battle.pool->_items(5, 4)->getTopOrderItem();
        const auto idle = battle.pool->_items(2, 4)->getTopOrderItem();
        // The lock is never released in this test, so this honey refuses the second stroke as well
        // as the first.
        locked->increaseBeMatchLock();
        EXPECT_TRUE(control->strikeHoneyAutoMatch());
        EXPECT_EQ(idle->ItemLevel(), 0) << "an automatic hit takes every level of a top element";
        EXPECT_EQ(locked->ItemLevel(), 1);
        // Only the locked honey is left idle: the stroke strikes nothing and the turn need not wait.
        EXPECT_FALSE(control->strikeHoneyAutoMatch());
    });
}
