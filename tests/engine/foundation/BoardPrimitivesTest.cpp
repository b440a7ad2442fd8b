/*
 * These tests pin down the small building blocks of a match-three board: vectors and coordinates,
 * the state of a single piece, id numbering, tiles and the grid. Pieces are driven by first
 * setting the kind and then changing effect, level or locks, because the outcome of each change
 * depends on the kind already stored. Some answers also depend on process settings in MatchConfig,
 * so tests that alter those hold a guard that puts them back. Id tests depend on a counter that is
 * separate for each thread and can be restarted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <utility>

#include "engine/foundation/BlockBase.h"
#include "engine/foundation/BoardGrid.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchTile.h"
#include "engine/foundation/MatchUUIDCreator.h"
#include "engine/foundation/MatchVec2.h"
#include "engine/foundation/Pieces.h"

using namespace MatchThree;

namespace {

// Restores the settings a test changes.
class SettingsGuard {
public:
    // The destructor does the restoring, so the settings come back on every way out of a test
    // body, including an early return from a failed ASSERT.
    ~SettingsGuard() {
        MatchConfig::Cof_EffectWithColor = effectWithColor;
        MatchConfig::Cof_NeedCombineProcess = needCombine;
        MatchConfig::Cof_DropModel = dropModel;
    }

private:
    // The initialisers copy the settings at construction, so a guard must be declared before the
    // test changes anything; a later one would save the changed values.
    int32_t effectWithColor = MatchConfig::Cof_EffectWithColor;
    bool needCombine = MatchConfig::Cof_NeedCombineProcess;
    int32_t dropModel = MatchConfig::Cof_DropModel;
};

}  // namespace

TEST(MatchVec2, EqualityToleratesOnlyDifferencesBelowTheTolerance) {
    // The comparison is per component and strict: a difference of 0.000009 counts as equal, while
    // 0.00001 is already a difference.
    EXPECT_TRUE(MatchVec2(0, 0) == MatchVec2(0.000009f, -0.000009f));
    EXPECT_FALSE(MatchVec2(0, 0) == MatchVec2(0.00001f, 0));
    EXPECT_TRUE(MatchVec2(0, 0) != MatchVec2(0.00001f, 0));
    EXPECT_FLOAT_EQ(MatchVec2(0, 0).distance(MatchVec2(3, 4)), 5.0f);
    // Both operations change the vector in place: (1, -2) is negated to (-1, 2) and then scaled to
    // (-2, 4).
    MatchVec2 v(1, -2);
    v.negate();
    v.scale(2);
    EXPECT_TRUE(v == MatchVec2(-2, 4));
    EXPECT_TRUE((MatchVec2(1, 2) + MatchVec2(3, 4)) * 0.5f == MatchVec2(2, 3));
    // The factor may stand on the left: (1, 2) doubles to (2, 4), and dividing by 4 gives (0.5,
    // 1).
    EXPECT_TRUE(2.0f * MatchVec2(1, 2) / 4.0f == MatchVec2(0.5f, 1));
}

TEST(CoordinateInt, DefaultsToOriginAndComparesComponents) {
    EXPECT_TRUE(CoordinateInt().equal(0, 0));
    EXPECT_TRUE(CoordinateInt(3, -1).equal(3, -1));
    EXPECT_FALSE(CoordinateInt(3, -1).equal(CoordinateInt(-1, 3)));
}

TEST(Pieces, ChangePiecesEffectFollowsKindAndColourSetting) {
    SettingsGuard guard;
    struct Case {
        PiecesType kind;
        PiecesEffectType effect;
        int32_t effectWithColor;
        PiecesType expectedKind;
        PiecesEffectType expectedEffect;
    };
    // Walnut, collectables and coins refuse an effect and keep their kind. A Fish on a colour
    // clears the colour at setting 2 but not at 1, and a Bomb keeps it at 0. The Color effect
    // clears it at both 1 and 2, while Chameleon and Gift keep it even at 2. A balloon with a
    // Vertical effect loses its kind like a colour does.
    const Case cases[] = {
        {PiecesType_Walnut, PiecesEffect_Bomb, 2, PiecesType_Walnut, PiecesEffect_None},
        {PiecesType_CollectA, PiecesEffect_Color, 2, PiecesType_CollectA, PiecesEffect_None},
        {PiecesType_Coin, PiecesEffect_Fish, 1, PiecesType_Coin, PiecesEffect_None},
        {PiecesType_A, PiecesEffect_Fish, 2, PiecesType_None, PiecesEffect_Fish},
        {PiecesType_A, PiecesEffect_Fish, 1, PiecesType_A, PiecesEffect_Fish},
        {PiecesType_B, PiecesEffect_Bomb, 0, PiecesType_B, PiecesEffect_Bomb},
        {PiecesType_C, PiecesEffect_Color, 1, PiecesType_None, PiecesEffect_Color},
        {PiecesType_C, PiecesEffect_Color, 2, PiecesType_None, PiecesEffect_Color},
        {PiecesType_D, PiecesEffect_Chameleon, 2, PiecesType_D, PiecesEffect_Chameleon},
        {PiecesType_E, PiecesEffect_Gift, 2, PiecesType_E, PiecesEffect_Gift},
        {PiecesType_Balloon, PiecesEffect_Vertical, 2, PiecesType_None, PiecesEffect_Vertical},
    };
    for (const Case& c : cases) {
        MatchConfig::Cof_EffectWithColor = c.effectWithColor;
        // Each case needs a new piece, since applying an effect can overwrite the kind that the
        // next case would start from.
        Pieces p;
    p.PiecesType = c.kind;
        p.changePiecesEffect(c.effect);
        EXPECT_EQ(p.PiecesType, c.expectedKind) << "kind " << c.kind << " effect " << c.effect;
        EXPECT_EQ(p.getEffectType(), c.expectedEffect) << "kind " << c.kind << " effect " << c.effect;
    }
}

TEST(Pieces, LevelChangesOnlyForObstacleKinds) {
    for (PiecesType kind : {PiecesType_Liquorice, PiecesType_Walnut, PiecesType_Shell}) {
        Pieces p;
    p.PiecesType = kind;
        p.changePiecesLevel(3);
        EXPECT_EQ(p.ItemLevel(), 3);
    }
    // For these kinds the call is ignored without an error, and the level stays at its initial 0.
    for (PiecesType kind : {PiecesType_Coin, PiecesType_A, PiecesType_CollectB}) {
        Pieces p;
    p.PiecesType = kind;
        p.changePiecesLevel(3);
        EXPECT_EQ(p.ItemLevel(), 0);
    }
}

TEST(Pieces, ElementTypeFollowsKind) {
    const std::pair<PiecesType, MyElement> cases[] = {
        {PiecesType_CollectA, Ele_CollectA}, {PiecesType_CollectB, Ele_CollectB}, {PiecesType_Liquorice, Ele_Liquorice},
        {PiecesType_Walnut, Ele_Waltnut},    {PiecesType_Shell, Ele_Shell},       {PiecesType_Coin, Ele_Coin},
        {PiecesType_A, Ele_None},            {PiecesType_Balloon, Ele_None},      {PiecesType_None, Ele_None},
    };
    for (const auto& [kind, element] : cases) {
        Pieces p;
    p.PiecesType = kind;
        p.ElementType(Ele_Fly);  // the stored element type is not consulted
        EXPECT_EQ(p.ElementType(), element) << kind;
    }
    // A balloon takes part in normal matching without being a base colour, so the two predicates
    // can't stand in for each other.
    Pieces balloon;
    balloon.PiecesType = PiecesType_Balloon;
    EXPECT_TRUE(balloon.isCouldNormalMatchType());
    EXPECT_FALSE(balloon.isBaseColorTypePieces());
}

TEST(Pieces, PredicatesAndStrikeCause) {
    Pieces bomb;
    bomb.PiecesType = PiecesType_A;
    bomb.changePiecesEffect(PiecesEffect_Bomb);
    EXPECT_EQ(bomb.getMatchTypeWhenStriked(), MatchType_Bomb);
    EXPECT_TRUE(bomb.isNormalEffectPieces());
    EXPECT_FALSE(bomb.couldBeCombine());

    Pieces colour;
    colour.PiecesType = PiecesType_A;
    colour.changePiecesEffect(PiecesEffect_Color);
    EXPECT_EQ(colour.getMatchTypeWhenStriked(), MatchType_Color);
    EXPECT_TRUE(colour.isNormalOrColorPieces());
    EXPECT_TRUE(colour.couldSwapMatchDirectly());
    EXPECT_FALSE(colour.isNormalEffectPieces());

    Pieces walnut;
    walnut.PiecesType = PiecesType_Walnut;
    EXPECT_TRUE(walnut.isFishFirstMatchTarget());
    // The kind alone isn't enough to be a first target for a fish: once the piece is already
    // matching, it drops out.
    walnut.MatchState = MatchState_Matching;
    EXPECT_FALSE(walnut.isFishFirstMatchTarget());

    Pieces shell;
    shell.PiecesType = PiecesType_Shell;
    EXPECT_TRUE(shell.needEffectRoundMatch(MatchType_Color));
    EXPECT_FALSE(shell.needEffectRoundMatch(MatchType_Bomb));
    // Being in a swap overrides the kind, so the Color strike that was accepted two lines earlier
    // is now turned down.
    shell.BeInSwapping = true;
    EXPECT_FALSE(shell.needEffectRoundMatch(MatchType_Color));
    EXPECT_FALSE(shell.couldMatchByEffect());
    Pieces collectable;
    collectable.PiecesType = PiecesType_CollectA;
    EXPECT_FALSE(collectable.couldMatchByEffect());
}

TEST(Pieces, LockCountersAreNeverClamped) {
    Pieces p;
    // The counter runs 1, 0, -1. The surplus decrease is remembered, so the next increase only
    // reaches 0 and a second one is needed to lock.
    p.increaseSwapLock();
    p.decreaseSwapLock();
    p.decreaseSwapLock();
    EXPECT_FALSE(p.isSwapLocked());
    p.increaseSwapLock();
    EXPECT_FALSE(p.isSwapLocked());  // back at 0
    p.increaseSwapLock();
    EXPECT_TRUE(p.isSwapLocked());

    // The amounts add up as 2 - 3 + 1 = 0. Clamping at 0 after the second step would leave 1 here
    // and keep the piece locked.
    p.increaseDropLock(2);
    p.decreaseDropLock(3);
    p.increaseDropLock(1);
    EXPECT_FALSE(p.isMoveLocked());

    p.increaseBeMatchLock();
    p.decreaseBeMatchLock();
    p.decreaseBeMatchLock();
    p.increaseBeMatchLock();
    EXPECT_FALSE(p.isBeMatchLocked());
}

TEST(Pieces, ResetKeepsLocksCollectMarkHistoryAndId) {
    Pieces p;
    p.PiecesType = PiecesType_B;
    p.changePiecesEffect(PiecesEffect_Chameleon);
    p.increaseSwapLock();
    p.increaseBeEffectMatchLock();
    p.increaseBeMatchLock();
    p.WillBeCollect = true;
    // The list is filled by hand so that the size check after the reset can tell a kept list from
    // a cleared one.
    p.chameleonTypeList = {PiecesType_A, PiecesType_C};
    p.Column = 4;
    p.BeInSwapping = true;
    const uint64_t id = p.ObjUUID();

    // Reset returns position, kind, effect and swap state to their defaults but leaves the three
    // lock counters alone, so whoever raised a lock still has to lower it.
    p.reset();

    EXPECT_TRUE(p.isSwapLocked());
    EXPECT_TRUE(p.isBeEffectMatchLocked());
    EXPECT_TRUE(p.isBeMatchLocked());
    EXPECT_TRUE(p.WillBeCollect);
    EXPECT_EQ(p.chameleonTypeList.size(), 2u);
    EXPECT_EQ(p.ObjUUID(), id);
    EXPECT_EQ(p.Column, -1);
    EXPECT_EQ(p.BlockType, Block_Pieces);
    EXPECT_FALSE(p.BeInSwapping);
    EXPECT_EQ(p.PiecesType, PiecesType_None);
    EXPECT_TRUE(p.isEffectNone());
}

TEST(Pieces, CombiningFollowsTheSetting) {
    SettingsGuard guard;
    Pieces p;
    // With the setting off the call leaves the piece untouched; with it on, the piece is marked
    // and its countdown starts at the configured time.
    MatchConfig::Cof_NeedCombineProcess = false;
    p.piecesIntoCombining();
    EXPECT_FALSE(p.BeInCombining);
    MatchConfig::Cof_NeedCombineProcess = true;
    p.piecesIntoCombining();
    EXPECT_TRUE(p.BeInCombining);
    EXPECT_FLOAT_EQ(p.CombineRemainTime, MatchConfig::Cof_PiecesCombineTime);
}

TEST(BlockBase, MoveStraightDependsOnDropModel) {
    SettingsGuard guard;
    Pieces p;
    p.MoveDirection = CoordinateInt(1, -1);
    p.DropType = DropType_Vertical;
    // Under model 1 the diagonal direction (1, -1) still counts as straight for a vertical drop.
    // Under model 2 the direction decides, so only (0, -1) passes.
    MatchConfig::Cof_DropModel = 1;
    EXPECT_TRUE(p.isMoveStraight());
    MatchConfig::Cof_DropModel = 2;
    EXPECT_FALSE(p.isMoveStraight());
    p.MoveDirection = CoordinateInt(0, -1);
    EXPECT_TRUE(p.isMoveStraight());
}

TEST(BlockBase, BrokenIdHistoryOnlyWhenTheKindCreatesOne) {
    // A derived type asks for its history in its constructor, here with room for two ids. A plain
    // BlockBase has none, so recording on it is silently dropped.
    struct WithHistory : BlockBase {
        WithHistory() { createBrokenIDHistory(2); }
    };
    BlockBase plain;
    plain.recordBrokenID(7);
    EXPECT_FALSE(plain.checkBrokenIDRepeat(7));

    WithHistory h;
    EXPECT_FALSE(h.checkBrokenIDRepeat(0));  // empty slots are not entries
    h.recordBrokenID(7);
    h.recordBrokenID(9);
    h.recordBrokenID(11);  // full: kept as it was
    EXPECT_TRUE(h.checkBrokenIDRepeat(7));
    EXPECT_TRUE(h.checkBrokenIDRepeat(9));
    EXPECT_FALSE(h.checkBrokenIDRepeat(11));
}

TEST(MatchUUIDCreator, RestartsAtOneAndBoardObjectsTakeIds) {
    auto& ids = MatchUUIDCreator::getInstance();
    // Earlier tests on this thread may have drawn ids, so the exact numbers below hold only after
    // a restart.
    ids.clearUUID();
    EXPECT_EQ(ids.getUUID(), 1u);
    Pieces a;
    Pieces b;
    EXPECT_EQ(a.ObjUUID(), 2u);
    EXPECT_EQ(b.ObjUUID(), 3u);
    // Setting the id again draws the next number from the counter, so b moves from 3 to 4 and 3
    // isn't handed out again.
    b.setUUID();
    EXPECT_EQ(b.ObjUUID(), 4u);
    ids.clearUUID();
    EXPECT_EQ(ids.getUUID(), 1u);
}

TEST(MatchUUIDCreator, EachEngineThreadCountsOnItsOwn) {
    MatchUUIDCreator::getInstance().clearUUID();
    // This draws id 1 here, so a counter shared between threads would give the other thread 2
    // instead of 1.
    MatchUUIDCreator::getInstance().getUUID();
    uint64_t firstOnOtherThread = 0;
    // Joining at once makes the write to the captured variable complete before it is read.
    std::thread([&] { firstOnOtherThread = MatchUUIDCreator::getInstance().getUUID(); }).join();
    EXPECT_EQ(firstOnOtherThread, 1u);
    EXPECT_EQ(MatchUUIDCreator::getInstance().getUUID(), 2u);
}

TEST(MatchTile, LineIndexesAreKeptOnceInOrder) {
    MatchTile tile(2, 3);
    EXPECT_TRUE(tile.TileDirection.equal(0, -1));
    EXPECT_TRUE(tile.PartnerTransmitOutPos.equal(-1, -1));
    // This reference is taken before the inserts and is expected to show them. The repeated 2 is
    // dropped, and the order is that of first insertion, not numeric.
    const auto& lines = tile.getBelongLineIndexList();
    tile.setBelongLineIndex(2);
    tile.setBelongLineIndex(0);
    tile.setBelongLineIndex(2);
    EXPECT_EQ(lines, (std::vector<int32_t>{2, 0}));
}

TEST(BoardGrid, CellsOutsideTheGridReadEmptyAndKeepNothing) {
    BoardGrid<std::shared_ptr<int>> grid;
    grid.create(2, 3);
    grid(1, 2) = std::make_shared<int>(7);
    // With two columns and three rows, valid columns are 0 to 1 and valid rows 0 to 2. The pairs
    // step over each edge by one, and the last lies far outside.
    for (const auto& [column, row] : {std::pair{2, 0}, {0, 3}, {-1, 1}, {1, -1}, {1000, 1000}}) {
        // The write compiles and runs but must not stick: the next read, mutable or const, gives
        // an empty value again.
        grid(column, row) = std::make_shared<int>(9);
        EXPECT_EQ(grid(column, row), nullptr) << column << "," << row;
        EXPECT_EQ(std::as_const(grid)(column, row), nullptr);
    }
    // This catches an outside write that landed in a real cell, as could happen if column and row
    // were folded into one index without a range check.
    ASSERT_TRUE(grid(1, 2));
    EXPECT_EQ(*grid(1, 2), 7);
}
