// Flying-fish targets, gift contents and custom marks.

#include <algorithm>
#include <functional>
#include <set>

#include "engine/elements/kinds/ItemCatNest.h"
#include "engine/elements/kinds/ItemCollectionCreator.h"
#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/controls/CustomMarkControl.h"
#include "engine/elements/controls/FishControl.h"
#include "engine/elements/controls/GiftPiecesControl.h"
#include "engine/elements/controls/RotatingScan.h"
#include "engine/turn/MatchChain.h"
#include "engine/elements/ElementTestSupport.h"
#include "engine/elements/ControlTestSupport.h"

namespace MatchThree::test {
namespace {

// Checks how three controls choose and change cells on a shared pool. For fish, findTargetPos
// returns a cell and writes the mission it serves into the info passed in, while strikeTargetPos
// marks a cell as taken for later fish. For gifts, update drains the pool's queue of matched
// gifts, draws contents from the weighted table and posts the pieces and elements made. For marks,
// used steps raise a pending count, plain pieces spend it, and collecting clears the mark and
// posts a message. Tests lay out the board before filling the pool, since a later board call
// starts a new layout.
class FishTest : public ControlTest {
protected:
    // Opens a mission with no progress yet. insert_or_assign lets a test set the same mission
    // again without keeping the old numbers.
    void mission(MissionTypeEnum type, int32_t target) {
        pool->missionTargetList.insert_or_assign(type, target);
        pool->missionProgressList.insert_or_assign(type, 0);
    }
    // Builds the description of one fish in flight. The default ID of -1 belongs to no piece, so
    // such a fish has no fixed target; jam marks a fish that carries jam with it.
    FishFlyInfo fish(int64_t piecesID = -1, bool jam = false) {
        FishFlyInfo info(PiecesType_A, FishMix_None, -1, -1);
        info.fishPiecesID = piecesID;
        info.attachJam = jam;
        return info;
    }
    // Packs a cell into the single number in which the fixed-target table names both the fish's
    // cell and its target.
    static int32_t code(int32_t column, int32_t row) { return MatchDataPool::getEncodeColumnRow(column, row); }
};

TEST_F(FishTest, OpenMissionsAreTriedByPriorityAndTheMaximumPriorityComesFirst) {
    board({"ACA",
           "CBC",
           "ACA"});
    // The ice at (0, 0) and the only B at (1, 1) serve one open mission each, so the returned cell
    // tells which mission was tried first.
    element(Ele_Ice, 0, 0);
    mission(Mission_ColorB, 5);
    mission(Mission_Ice, 5);
    FishControl control(pool);
    auto info = fish();
    EXPECT_EQ(control.findTargetPos(info, {}), CoordinateInt(0, 0)) << "an element mission before a colour";
    EXPECT_EQ(info.targetForMission, Mission_Ice);

    // Raising the colour mission above the rest reverses the result on an unchanged board. A
    // second info is used because findTargetPos writes into the one it gets.
    pool->MissionMaxPriority = Mission_ColorB;
    auto second = fish();
    EXPECT_EQ(control.findTargetPos(second, {}), CoordinateInt(1, 1));
    EXPECT_EQ(second.targetForMission, Mission_ColorB);
}

TEST_F(FishTest, TwoFishOfOneStrikeNeverTakeTheSameCell) {
    board({"ACA",
           "CBC",
           "ACA"});
    mission(Mission_ColorB, 5);
    FishControl control(pool);
    auto first = fish();
    const CoordinateInt a = control.findTargetPos(first, {});
    // Choosing a cell does not reserve it in this test; the strike does. After it the B at (1, 1)
    // is no longer offered, and as no other B exists the second fish gets a cell without a
    // mission.
    control.strikeTargetPos(a.column, a.row, 0.6f);
    auto second = fish();
    const CoordinateInt b = control.findTargetPos(second, {});
    EXPECT_EQ(a, CoordinateInt(1, 1));
    EXPECT_FALSE(a == b);
    EXPECT_EQ(second.targetForMission, Mission_None) << "the mission's only piece is taken";
}

TEST_F(FishTest, AFixedTargetIsUsedOnceAndOnlyWhileInPlay) {
    board({"AAA",
           "AAA",
           "AAA"});
    const auto fishPiece = place(0, 0, PiecesType_C, 0, PiecesEffect_Fish);
    const auto other = place(1, 0, PiecesType_C, 0, PiecesEffect_Fish);
    // Each pair is the fish's starting cell and its target: the fish at (0, 0) is sent to (2, 2),
    // the one at (1, 0) to (2, 1).
    pool->fishFixedTargetConfigList = {{code(0, 0), code(2, 2)}, {code(1, 0), code(2, 1)}};
    FishControl control(pool);
    // Has to run after the pieces and the table are in place, because it turns starting cells into
    // entries keyed by the ID of the piece standing there. From then on the fish is found by its
    // ID.
    control.readyAfterInitChessBoard();

    auto info = fish(static_cast<int64_t>(fishPiece->ObjUUID()));
    EXPECT_EQ(control.findTargetPos(info, {}), CoordinateInt(2, 2));
    auto again = fish(static_cast<int64_t>(fishPiece->ObjUUID()));
    // The second target is not checked, since it is an ordinary choice and might be any cell. What
    // matters is that the entry is gone.
    control.findTargetPos(again, {});
    EXPECT_EQ(control.fishFixedTargetInfoMap.count(fishPiece->ObjUUID()), 0u);

    // Out of the zone the fixed target is dropped all the same.
    MatchDataPool::MZ_EndColumn = 1;
    auto outside = fish(static_cast<int64_t>(other->ObjUUID()));
    const CoordinateInt target = control.findTargetPos(outside, {});
    EXPECT_LE(target.column, 1);
    EXPECT_TRUE(control.fishFixedTargetInfoMap.empty());
}

TEST_F(FishTest, TheJamMissionWantsAJamCarryingFishAndColourBFallsBackToEggs) {
    board({"AA.",
           "AAA"});
    mission(Mission_Jam, 6);
    mission(Mission_ColorB, 3);
    const auto egg = element<ItemEgg>(Ele_Egg, 2, 1, 1);
    FishControl control(pool);
    // This fish carries no jam, so the open jam mission has to be passed over. The colour mission
    // finds no B on the board and turns to the egg.
    auto plain = fish();
    EXPECT_EQ(control.findTargetPos(plain, {}), CoordinateInt(2, 1)) << "no colour-B piece: the egg";
    EXPECT_EQ(plain.targetForMission, Mission_ColorB);

    // Freezing the egg takes away the colour mission's last target, so the jam mission is what
    // remains for this fish, whichever of the two is tried first.
    egg->FreezeRound = 2;
    auto jam = fish(-1, true);
    control.findTargetPos(jam, {});
    EXPECT_EQ(jam.targetForMission, Mission_Jam) << "a frozen egg is no target; the jam fish takes a jam-free cell";
}

// With no open mission to serve, the fish takes a piece that a curtain still collects, then an
// element of the level's tracked kinds, in that order.
TEST_F(FishTest, WithoutAMissionTheFishServesACurtainThenATrackedElement) {
    board({"AAA",
           "AAA",
           "AAC"});
    // The curtain still wants one C, and the only C lies at (2, 0), away from the ice at (1, 1),
    // so the two answers cannot be confused.
    const auto curtain = addCurtain(*pool, 0, 2, PiecesType_C, 1);
    element(Ele_Ice, 1, 1);
    pool->findTargetFixedOtherElementList = {Ele_Ice};
    FishControl control(pool);
    auto first = fish();
    EXPECT_EQ(control.findTargetPos(first, {}), CoordinateInt(2, 0)) << "the curtain's colour first";
    // With nothing left to collect the curtain drops out, and the tracked ice is next in line. The
    // mission stays None because neither choice serves one.
    curtain->CollectCount = 0;
    auto second = fish();
    EXPECT_EQ(control.findTargetPos(second, {}), CoordinateInt(1, 1)) << "an open curtain wants nothing";
    EXPECT_EQ(second.targetForMission, Mission_None);
}

// A mission's element is a target only while a hit can do it some good: a cat nest with its cat.
TEST_F(FishTest, AnEmptyCatNestIsNoTargetForTheCatMission) {
    // Both passes use the same board and mission and differ in the cat alone, so a changed answer
    // can come from nothing else.
    for (const bool cat : {false, true}) {
        board({"AAA",
               "AAA"});
        const auto nest = element<ItemCatNest>(Ele_CatNest, 2, 1);
        ASSERT_TRUE(nest);
        nest->ExistCat = cat;
        mission(Mission_Cat, 1);
        FishControl control(pool);
        auto info = fish();
        const CoordinateInt target = control.findTargetPos(info, {});
        EXPECT_EQ(info.targetForMission, cat ? Mission_Cat : Mission_None) << "cat " << cat;
        // Without a cat the fish may go to any cell, so the position is compared in the second
        // pass only.
        EXPECT_TRUE(!cat || target == CoordinateInt(2, 1));
    }
}

// An element kind's cells are fish targets only while a hit does the element some good. Each case
// offers the element beside an ice cell as the two tracked kinds; over a few seeds a closed element
// leaves every fish to the ice, an open one takes some fish and only on its open cells.
TEST_F(FishTest, ElementsAreTargetsOnlyWhileAHitCanWearThemDown) {
    using Cells = std::vector<CoordinateInt>;
    // The cells of an element two wide and two high whose given cell (0, 1) is its top left
    // corner.
    const Cells square{{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    struct Case {
        const char* name;
        MyElement kind;
        std::function<void()> setUp;
        Cells open;  // the element's cells a fish may take; empty: none
    };
    // The helpers below return closures instead of creating the element at once, because every
    // seed lays out a new board and needs a new element on it. The inner closures capture their
    // arguments by value, as they are run long after the helper has returned.
    const auto levelled = [this](MyElement kind, int32_t level) {
        return [this, kind, level] { element(kind, 0, 1)->ItemLevel(level); };
    };
    // The honey goes on the bear's own cell. With it a hit has something to wear down; without it
    // the bear is no target.
    const auto bear = [this](bool honey) {
        return [this, honey] {
            element(Ele_BearInHoney, 0, 1);
            if (honey) element(Ele_Honey, 0, 1);
        };
    };
    // The first two colours are left empty, so at most the bottom left part still wants one. That
    // is why the open case lists (0, 0) alone and not the whole square.
    const auto potion = [this](PiecesType leftBottom) {
        return [this, leftBottom] { element(Ele_Potion, 0, 1, 2, PiecesType_None, PiecesType_None, leftBottom); };
    };
    const auto creator = [this](int32_t remaining) {
        return [this, remaining] {
            const auto made = element<ItemCollectionCreator>(Ele_CollectionCreator, 0, 1, 3);
            made->setRemainCollectionCreateNum(remaining);
        };
    };
    const Case cases[] = {
        {"mushroom ready to be matched", Ele_Mushroom, levelled(Ele_Mushroom, 2), {{0, 1}}},
        {"mushroom below level 2", Ele_Mushroom, levelled(Ele_Mushroom, 0), {}},
        {"bear under its honey", Ele_BearInHoney, bear(true), {{0, 1}}},
        {"bear whose honey is gone", Ele_BearInHoney, bear(false), {}},
        {"fruit dish with levels left", Ele_FruitDish, levelled(Ele_FruitDish, 1), square},
        {"fruit dish at level 0", Ele_FruitDish, levelled(Ele_FruitDish, 0), {}},
        {"jelly bomb at level 0", Ele_JellyBomb, levelled(Ele_JellyBomb, 0), {}},
        {"safe box at level 0", Ele_SafeBox, levelled(Ele_SafeBox, 0), {}},
        {"bowling box at level 0", Ele_Bowling, levelled(Ele_Bowling, 0), {}},
        {"potion with one colour left", Ele_Potion, potion(PiecesType_A), {{0, 0}}},
        {"potion with every colour cleared", Ele_Potion, potion(PiecesType_None), {}},
        {"creator with collectables to make", Ele_CollectionCreator, creator(1), square},
        {"creator with none left", Ele_CollectionCreator, creator(0), {}},
    };
    // Kept apart from the cells listed as open, so a returned position belongs clearly to the ice
    // or to the element.
    const CoordinateInt ice(3, 0);
    for (const Case& c : cases) {
        bool tookOpenCell = false;
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            board({"AAAA",
                   "AAAA"});
            // The element must be placed after board, and both before the control is built and
            // asked for a target.
            c.setUp();
            element(Ele_Ice, ice.column, ice.row);
            pool->findTargetFixedOtherElementList = {c.kind, Ele_Ice};
            // Fixed seeds from 1 to 8 vary the choice between the two kinds but give the same
            // result on each run.
            pool->setChessBoardSeed(seed);
            FishControl control(pool);
            auto info = fish();
            const CoordinateInt target = control.findTargetPos(info, {});
            const bool onOpenCell = std::find(c.open.begin(), c.open.end(), target) != c.open.end();
            // Checked for every seed: a closed element has an empty list, so the ice is then the
            // only accepted answer. For a potion with one colour left, (1, 0) would fail although
            // the potion covers it.
            EXPECT_TRUE(onOpenCell || target == ice) << c.name << ", seed " << seed;
            tookOpenCell = tookOpenCell || onOpenCell;
        }
        // Works in both directions: an open element has to be taken by at least one of the eight
        // fish, a closed one by none. Without this check an element that is never chosen would
        // pass on the ice alone.
        EXPECT_EQ(tookOpenCell, !c.open.empty()) << c.name;
    }
}

TEST_F(FishTest, WhenEveryOccupiedCellIsStruckTheLastOneTriedStillTakesTheFish) {
    board({"AA",
           "AA"});
    FishControl control(pool);
    // Marks all four cells as taken, so no unstruck cell remains. The fish must still get a real
    // cell instead of a position off the board.
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t r = 0; r < 2; ++r) control.strikeTargetPos(c, r, 0.6f);
    auto info = fish();
    const CoordinateInt target = control.findTargetPos(info, {});
    EXPECT_TRUE(pool->isValidColumnRow(target.column, target.row));

    // A position of (-1, -1) has to be accepted, because a caller may pass on the result of a
    // search that found nothing.
    control.strikeTargetPos(-1, -1, 0.6f);  // no cell found: nothing marked, nothing broken
}

TEST_F(FishTest, ACollectablesPathOnACircularFlowEndsWhereItComesBack) {
    board({"AA",
           "AA"});
    pool->deletePieces(at(0, 0));
    // The collectable is the mission's goal but not a target itself; the fish should clear a piece
    // on the way it will travel. The path search must therefore notice the return to (0, 0), or it
    // would follow the four tiles for ever.
    place(0, 0, PiecesType_CollectA);
    // (0, 0) -> (1, 0) -> (1, 1) -> (0, 1) -> (0, 0): the flow never reaches an end.
    pool->_tiles(0, 0)->TileDirection = CoordinateInt(1, 0);
    pool->_tiles(1, 0)->TileDirection = CoordinateInt(0, 1);
    pool->_tiles(1, 1)->TileDirection = CoordinateInt(-1, 0);
    pool->_tiles(0, 1)->TileDirection = CoordinateInt(0, -1);
    mission(Mission_CollectA, 1);
    FishControl control(pool);
    auto info = fish();
    const CoordinateInt target = control.findTargetPos(info, {});
    EXPECT_FALSE(target == CoordinateInt(0, 0)) << "the bare collectable itself is never struck";
    EXPECT_EQ(info.targetForMission, Mission_CollectA) << "a piece on the collectable's path is the target";
}

using GiftTest = ControlTest;

TEST_F(GiftTest, TheWeightedPickWalksTheTableInOrder) {
    // The weights 3 and 1 add up to 4, so draws run from 0 to 3. Draws 0 to 2 fall to the snow and
    // 3 to the wood box; 2 and 3 test both sides of that border.
    for (const int32_t draw : {2, 3}) {
        board({"AA"});
        pool->giftRandomDataList = {{Ele_Snow, 1, 3}, {Ele_WoodBox, 1, 1}};
        const auto gift = place(0, 0, PiecesType_A, 0, PiecesEffect_Gift);
        pool->deletePieces(at(0, 0));
        pool->addPiecesAtColumnRow(gift, 0, 0);
        pool->giftPiecesMatchNoneHandleList.push_back(gift);
        GiftPiecesControl control(pool);
        // Makes the next draw from 0 to 3 equal the wanted value. It follows the board setup and
        // the control's construction so that the table pick is the draw it governs.
        seedSoNextDraw(0, 3, [draw](int32_t value) { return value == draw; });
        control.update(1.0f / 60.0f);
        EXPECT_EQ(at(0, 0), nullptr);
        EXPECT_TRUE(holds(draw < 3 ? Ele_Snow : Ele_WoodBox, 0, 0)) << draw;
        EXPECT_FALSE(control.handleComplete()) << "a pause follows the batch";
    }
}

TEST_F(GiftTest, ContentsAreCreatedInTheirOrderAndAnEmptyTableLeavesTheCellEmpty) {
    // One gift content and the element ids expected in the message, in the order of creation. The
    // order is part of the check: a fly comes after its piece, and a level 2 lump comes before its
    // piece, with the net last.
    struct Case {
        MyElement type;
        int32_t level;
        std::vector<MyElement> created;
    };
    // A coloured piece answers no element id.
    constexpr MyElement piece = Ele_None;
    const std::vector<Case> cases = {
        {Ele_Fly, 1, {piece, Ele_Fly}},
        {Ele_Marshmallow_Lump, 2, {Ele_Marshmallow_Lump, piece, Ele_Marshmallow_Net}},
        {Ele_Bomb, 0, {piece}},
    };
    for (const Case& c : cases) {
        board({"#"});
        pool->_tiles(0, 0) = std::make_shared<MatchTile>(0, 0);
        // Switching off B to F leaves A as the one colour of these six that the test does not
        // disable.
        pool->normalPiecesTypeEnable.insert_or_assign(PiecesType_B, false);
        pool->normalPiecesTypeEnable.insert_or_assign(PiecesType_C, false);
        pool->normalPiecesTypeEnable.insert_or_assign(PiecesType_D, false);
        pool->normalPiecesTypeEnable.insert_or_assign(PiecesType_E, false);
        pool->normalPiecesTypeEnable.insert_or_assign(PiecesType_F, false);
        pool->giftRandomDataList = {{c.type, c.level, 1}};
        const auto gift = place(0, 0, PiecesType_A, 0, PiecesEffect_Gift);
        pool->giftPiecesMatchNoneHandleList.push_back(gift);
        // Drops the messages of the previous case, so that the count of 1 and the front message
        // below belong to this gift.
        recorder.clear();
        GiftPiecesControl control(pool);
        control.update(1.0f / 60.0f);
        ASSERT_EQ(recorder.count(Msg_GiftPiecesMatch), 1);
        const auto& created = recorder.all<MsgGiftPiecesMatch>(Msg_GiftPiecesMatch).front()->newCreateList;
        // The sizes must agree before the loop, which indexes both lists with the same counter.
        ASSERT_EQ(created.size(), c.created.size()) << c.type;
        for (std::size_t i = 0; i < created.size(); ++i) EXPECT_EQ(created[i]->ElementType(), c.created[i]) << c.type;
        // A bomb is an effect on a piece and not an element, so its id list shows just a piece and
        // the effect is read from the board.
        if (c.type == Ele_Bomb) {
            EXPECT_EQ(at(0, 0)->getEffectType(), PiecesEffect_Bomb);
        }
        if (c.type == Ele_Marshmallow_Lump) {
            EXPECT_EQ(pool->CreateMarshmallowNum, 1);
        }
    }

    board({"A"});
    // A single entry of weight 0 makes a total of 0, so nothing can be drawn. The gift is still
    // removed and its queue entry used up, but no content appears and no message is posted.
    pool->giftRandomDataList = {{Ele_Snow, 1, 0}};
    pool->giftPiecesMatchNoneHandleList.push_back(at(0, 0));
    recorder.clear();
    GiftPiecesControl control(pool);
    control.update(1.0f / 60.0f);
    EXPECT_EQ(at(0, 0), nullptr);
    EXPECT_FALSE(holds(Ele_Snow, 0, 0));
    EXPECT_EQ(recorder.count(Msg_GiftPiecesMatch), 0);
    EXPECT_TRUE(pool->giftPiecesMatchNoneHandleList.empty());
}

TEST_F(GiftTest, ANegativeWeightCountsAsNothing) {
    // Weights -5, 1, -7, 1: only the two positive entries can win and both do.
    const std::vector<int64_t> weights = {-5, 1, -7, 1};
    // Collects the winning indexes over 40 seeds. With negatives counted as 0 the total is 2, so
    // index 1 and index 3 hold one share each; a plain sum would be -10 and leave nothing to draw
    // from.
    std::set<std::size_t> winners;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        board({"A"});
        pool->setChessBoardSeed(seed);
        const auto winner = weightedPick(weights, [](int64_t w) { return w; });
        ASSERT_TRUE(winner.has_value()) << seed;
        winners.insert(*winner);
    }
    EXPECT_EQ(winners, (std::set<std::size_t>{1, 3}));

    board({"A"});
    // Here -5 counts as 0 and the total is 1, so the wood box has to win. Adding the raw weights
    // would give -4.
    pool->giftRandomDataList = {{Ele_Snow, 1, -5}, {Ele_WoodBox, 1, 1}};
    pool->giftPiecesMatchNoneHandleList.push_back(at(0, 0));
    GiftPiecesControl control(pool);
    control.update(1.0f / 60.0f);
    EXPECT_TRUE(holds(Ele_WoodBox, 0, 0)) << "the negative entry neither wins nor shrinks the table";
}

TEST_F(GiftTest, AGiftQueuedWhileTheBatchIsHandledWaitsForTheNextFrame) {
    board({"AA"});
    pool->giftRandomDataList = {{Ele_Snow, 1, 1}};
    // Fetched before the update, so the callback can queue this very piece while the first gift is
    // being handled.
    const auto later = at(1, 0);
    pool->giftPiecesMatchNoneHandleList.push_back(at(0, 0));
    bool queued = false;
    // Runs inside update, when the first gift posts its message. The queued flag limits it to one
    // extra gift, since the second gift posts the same message and would otherwise add another
    // entry.
    recorder.onMessage = [&](MsgDispatchType type, const std::shared_ptr<MsgBase>&) {
        if (type != Msg_GiftPiecesMatch || queued) return;
        queued = true;
        pool->giftPiecesMatchNoneHandleList.push_back(later);
    };
    GiftPiecesControl control(pool);
    control.update(1.0f / 60.0f);
    ASSERT_TRUE(queued);
    EXPECT_TRUE(holds(Ele_Snow, 0, 0));
    // The update must handle just the gifts that were waiting when it began, and clearing the
    // queue afterwards must not lose the newcomer.
    ASSERT_EQ(pool->giftPiecesMatchNoneHandleList.size(), 1u) << "the new gift is still queued";
    EXPECT_FALSE(control.handleComplete());
    control.update(1.0f / 60.0f);
    EXPECT_TRUE(holds(Ele_Snow, 1, 0));
    EXPECT_EQ(recorder.count(Msg_GiftPiecesMatch), 2);
    EXPECT_TRUE(pool->giftPiecesMatchNoneHandleList.empty());
}

using MarkTest = ControlTest;

TEST_F(MarkTest, PendingMarksFollowTheProbabilityAndGoOnPlainPiecesOnly) {
    board({"AAA"});
    CustomMarkControl control(pool);
    // Probability 0 must never add a pending mark, however many steps are used, while 1 adds one
    // on the first step. Both ends are free of chance, so no seed is needed.
    control.setCustomMarkInfo(0.0f);
    for (int i = 0; i < 20; ++i) control.happenConsumeStep();
    EXPECT_EQ(control.customMarkInfo.needCreateNum, 0);
    control.setCustomMarkInfo(1.0f);
    control.happenConsumeStep();
    EXPECT_EQ(control.customMarkInfo.needCreateNum, 1);

    const auto special = place(0, 0, PiecesType_A, 0, PiecesEffect_Bomb);
    const auto collectable = place(1, 0, PiecesType_CollectA);
    // Neither the bomb nor the collectable may take the mark, and the pending count has to stay at
    // 1 for the next piece that can.
    control.tryAddMarkOnPieces(special);
    control.tryAddMarkOnPieces(collectable);
    EXPECT_EQ(control.customMarkInfo.needCreateNum, 1);
    const auto plain = place(2, 0, PiecesType_B);
    control.tryAddMarkOnPieces(plain);
    EXPECT_EQ(plain->CustomMark, 1);
    EXPECT_EQ(control.customMarkInfo.needCreateNum, 0);
}

TEST_F(MarkTest, MarksAreCollectedOnceWithTheWayTheyWereUsedUp) {
    board({"AAA"});
    CustomMarkControl control(pool);
    const auto marked = at(0, 0);
    marked->CustomMark = 1;
    control.tryCollectMarkWithFixedPieces(marked, CustomMarkCollect_ChangeToCollection);
    // The first call cleared the mark, so repeating it finds nothing to collect and the message
    // count stays at 1.
    control.tryCollectMarkWithFixedPieces(marked, CustomMarkCollect_ChangeToCollection);
    ASSERT_EQ(recorder.count(Msg_CustomMarkCollect), 1);
    EXPECT_EQ(control.msgCustomMarkCollect->collectType, CustomMarkCollect_ChangeToCollection);
    EXPECT_EQ(marked->CustomMark, 0);

    MatchChain chain;
    // All three pieces are unmarked at this point, as the mark on (0, 0) was collected above.
    for (int32_t c = 0; c < 3; ++c) chain.addPieces(at(c, 0));
    control.tryCollectMarkWithChainMatch(chain);
    EXPECT_EQ(recorder.count(Msg_CustomMarkCollect), 1) << "no marked piece: nothing posted";

    // The combine piece, marked, is the only one collected; the message names its cell.
    at(2, 0)->CustomMark = 1;
    // The mark is still collected with this flag set on the combine piece.
    at(2, 0)->ChainMatchBeResist = true;
    chain.CombineEffectPieces = at(2, 0);
    control.tryCollectMarkWithChainMatch(chain);
    ASSERT_EQ(recorder.count(Msg_CustomMarkCollect), 2);
    // Read after the count has confirmed a second message, so these fields describe the chain
    // match and not the earlier change to a collectable.
    const auto& message = *control.msgCustomMarkCollect;
    EXPECT_EQ(message.collectType, CustomMarkCollect_ChainMatch);
    EXPECT_TRUE(message.isPiecesCombine);
    EXPECT_EQ(message.piecesCombineTargetPos, CoordinateInt(2, 0));
    EXPECT_EQ(message.collectMarkPiecesList.size(), 1u);
}

}  // namespace
}  // namespace MatchThree::test
