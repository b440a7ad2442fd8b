/*
 * Checks the board's data pool through its public calls: level bounds, the active match zone,
 * per-cell state counters, swaps, neighbour and fence queries, level start and teardown. Board
 * size, zone bounds and tile settings are static, so pools share them and the most recently set up
 * board decides them. Most pool tests therefore build their board through one fixture helper,
 * change settings directly, and leave the fixture to put the size and settings back. Rows count
 * upward, so "top" means a higher row number. The last two tests use no board and cover the number
 * wrappers and the swap record's predicates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/elements/kinds/ItemCurtain.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemMultiLink.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/turn/MatchSwap.h"

using namespace MatchThree;

namespace {

using Cells = std::vector<CoordinateInt>;

// A pool with a board of the given size, and the settings and class-wide size restored after.
class PoolTest : public ::testing::Test {
protected:
    // Runs after the test body, even when an assertion failed, so a changed window or tile size
    // can't leak into the next test. The saved values come from the private fields below; the
    // board size goes back to a fixed 9 by 9.
    void TearDown() override {
        MatchConfig::Cof_ColumnNum = columnNum;
        MatchConfig::Cof_RowNum = rowNum;
        MatchConfig::Cof_TileWidth = tileWidth;
        MatchConfig::Cof_TileHeight = tileHeight;
        MatchDataPool::TotalNumColumns = 9;
        MatchDataPool::TotalNumRows = 9;
    }

    // The order matters: the sizes are assigned after the pool is constructed and before initData,
    // which derives the end indexes and the match zone from them. Because the sizes are static, a
    // second call also changes what an earlier pool reports, and the size stays in force after the
    // returned pool is destroyed.
    std::unique_ptr<MatchDataPool> board(int32_t columns, int32_t rows) {
        auto pool = std::make_unique<MatchDataPool>();
        MatchDataPool::TotalNumColumns = columns;
        MatchDataPool::TotalNumRows = rows;
        pool->initData();
        return pool;
    }

    // Returns the same shared piece that goes into the grid, so a test can compare by identity and
    // change the piece's state after it has been placed.
    std::shared_ptr<Pieces> place(MatchDataPool& pool, int32_t column, int32_t row) {
        auto p = std::make_shared<Pieces>();
        p->PiecesType = PiecesType_A;
        pool.addPiecesAtColumnRow(p, column, row);
        return p;
    }

    // The fence is stored only in the cell given here. The neighbour across that side gets no
    // entry of its own, and the lookups have to find it from there.
    void addFence(MatchDataPool& pool, int32_t column, int32_t row, CoordinateInt side) {
        pool.addItemAtColumnRow(std::make_shared<ItemFence>(column, row, 1, side), column, row);
    }

private:
    // These initialisers run when googletest constructs the fixture, which it does anew for each
    // test and before the body, so they capture the settings before the test touches them.
    int32_t columnNum = MatchConfig::Cof_ColumnNum;
    int32_t rowNum = MatchConfig::Cof_RowNum;
    float tileWidth = MatchConfig::Cof_TileWidth;
    float tileHeight = MatchConfig::Cof_TileHeight;
};

}  // namespace

TEST_F(PoolTest, NewPoolIsNineByNineAndALevelSetsBoundsAndZone) {
    MatchDataPool pool;
    EXPECT_EQ(MatchDataPool::TotalNumColumns, 9);
    EXPECT_EQ(MatchDataPool::S_EndColumn, 8);
    EXPECT_EQ(MatchDataPool::S_EndRow, 8);
    EXPECT_EQ(pool.NormalPiecesTypeOrder.back(), PiecesType_Balloon);

    // End indexes are inclusive: 7 columns and 10 rows give 6 and 9. Without focus points the
    // match zone starts out equal to the board.
    auto level = board(7, 10);
    EXPECT_EQ(MatchDataPool::S_EndColumn, 6);
    EXPECT_EQ(MatchDataPool::S_EndRow, 9);
    EXPECT_EQ(MatchDataPool::MZ_EndColumn, 6);
    EXPECT_EQ(MatchDataPool::MZ_EndRow, 9);
    EXPECT_TRUE(level->isValidColumnRow(6, 9));
    EXPECT_FALSE(level->isValidColumnRow(7, 0));
    // A cell off the board reads as empty instead of being an error, so callers can probe past an
    // edge.
    EXPECT_EQ(level->getPiecesWithPos(-1, 0), nullptr);
    EXPECT_TRUE(level->isExistTileMatchZone(6, 9));
    EXPECT_EQ(level->EggCreateNum, 4);
    EXPECT_EQ(level->CollectMinNum, 1);
    // Nothing has been recorded yet, so these 50 entries are created up front by initData. Adding
    // or dropping a tracked element kind changes this number.
    EXPECT_EQ(level->recordElementMap.size(), 50u);
    EXPECT_EQ(level->findTargetFixedOtherElementList.size(), 19u);
    EXPECT_EQ(level->normalPiecesTypeEnable.size(), 7u);
    // initData leaves CollectMinNum at 1, and this later step lowers it to 0 on a bare board, so
    // code that reads the value depends on which of the two has run.
    level->preHandleDataAfterLevelDataLoaded();
    EXPECT_EQ(level->CollectMinNum, 0);
}

TEST_F(PoolTest, FocusWindowsMoveTheMatchZone) {
    MatchConfig::Cof_ColumnNum = 9;
    MatchConfig::Cof_RowNum = 9;
    auto pool = board(9, 17);
    // Each focus point is the centre of a 9 by 9 window, reaching four cells to either side. Row 4
    // gives rows 0 to 8 and row 12 gives rows 8 to 16, so the two windows share row 8.
    pool->focusPointWithOverSizeChessboard = {{4, 4}, {4, 12}};

    pool->changeFocusPoint(0);
    EXPECT_EQ(MatchDataPool::MZ_StartRow, 0);
    EXPECT_EQ(MatchDataPool::MZ_EndRow, 8);

    pool->changeFocusPoint(1);
    EXPECT_EQ(MatchDataPool::MZ_StartColumn, 0);
    EXPECT_EQ(MatchDataPool::MZ_EndColumn, 8);
    EXPECT_EQ(MatchDataPool::MZ_StartRow, 8);
    EXPECT_EQ(MatchDataPool::MZ_EndRow, 16);
    EXPECT_FALSE(pool->isMatchZoneColumnRow(3, 8, false));  // row 8 belongs to the window already played
    EXPECT_TRUE(pool->isMatchZoneColumnRow(3, 8, true));
    EXPECT_TRUE(pool->isMatchZoneColumnRow(3, 9, false));
    // The last argument only decides about the shared row. Row 7 lies wholly in the earlier window
    // and stays outside either way.
    EXPECT_FALSE(pool->isMatchZoneColumnRow(3, 7, true));
    // This query takes the window index as an argument and ignores the current focus: window 0
    // still contains row 0 while window 1 is active. Index 2 is past the end of the list and
    // simply gives false.
    EXPECT_TRUE(pool->isInFixedFocusZoneColumnRow(3, 0, 0));
    EXPECT_FALSE(pool->isInFixedFocusZoneColumnRow(3, 0, 1));
    EXPECT_FALSE(pool->isInFixedFocusZoneColumnRow(3, 0, 2));

    pool->changeFocusPoint(5);  // outside the list: nothing changes
    EXPECT_EQ(MatchDataPool::MZ_StartRow, 8);

    pool->expandMatchZoneToWholeChessbard();
    EXPECT_EQ(MatchDataPool::MZ_StartRow, 0);
    EXPECT_EQ(MatchDataPool::MZ_EndRow, 16);
}

TEST_F(PoolTest, ALevelWithoutFocusPointsKeepsTheWholeBoard) {
    auto pool = board(9, 9);
    pool->expandMatchZoneToWholeChessbard();
    // The focus list is empty, so index 0 is already out of range and the zone set by the call
    // before must survive.
    pool->changeFocusPoint(0);
    EXPECT_EQ(MatchDataPool::MZ_StartColumn, 0);
    EXPECT_EQ(MatchDataPool::MZ_EndColumn, 8);
    EXPECT_EQ(MatchDataPool::MZ_EndRow, 8);
}

TEST_F(PoolTest, CellStateCountersAndGlobalLocks) {
    auto pool = board(9, 9);
    pool->decreaseStateAtColumnRow(2, 2, ChessBoardState_ForbidFill);  // absent: nothing
    EXPECT_FALSE(pool->getExistStateAtColumnRow(2, 2, ChessBoardState_ForbidFill));
    // One increase is enough to make the state exist, which proves that the decrease on the absent
    // entry stored no -1; otherwise the sum would be 0.
    pool->increaseStateAtColumnRow(2, 2, ChessBoardState_ForbidFill);
    EXPECT_TRUE(pool->getExistStateAtColumnRow(2, 2, ChessBoardState_ForbidFill));
    // Once an entry exists it may go below zero: 1 - 2 = -1. An unmatched release therefore
    // cancels a later increase.
    pool->decreaseStateAtColumnRow(2, 2, ChessBoardState_ForbidFill, 2);
    pool->increaseStateAtColumnRow(2, 2, ChessBoardState_ForbidFill);
    EXPECT_FALSE(pool->getExistStateAtColumnRow(2, 2, ChessBoardState_ForbidFill));  // -1 + 1 = 0
    EXPECT_FALSE(pool->getExistStateAtColumnRow(2, 2, ChessBoardState_SingleMatch));
    pool->increaseStateAtColumnRow(40, 2, ChessBoardState_ForbidFill);  // outside: ignored

    // Unlike an absent cell state, the global lock does count a decrease from zero. It goes to -1,
    // the first increase brings it to 0, which is still unlocked, and the second to 1, which
    // locks.
    pool->decreaseGlobalSwapLock();
    EXPECT_FALSE(pool->isGlobalSwapLocked());
    pool->increaseGlobalSwapLock();
    EXPECT_FALSE(pool->isGlobalSwapLocked());
    pool->increaseGlobalSwapLock();
    EXPECT_TRUE(pool->isGlobalSwapLocked());
    pool->increaseGlobalDropLock();
    EXPECT_TRUE(pool->isGlobalDropLocked());
}

TEST_F(PoolTest, AdjacencyIsOrthogonalAndExcludesTheSameCell) {
    struct Case {
        int32_t ca, ra, cb, rb;
        bool adjacent;
    };
    // Cells are adjacent when the column and row distances add up to exactly 1. The diagonal (2,3)
    // to (3,4) gives 2, the same cell gives 0, and two columns apart gives 2.
    const Case cases[] = {{2, 3, 3, 4, false}, {2, 3, 2, 4, true}, {2, 3, 2, 3, false}, {2, 3, 1, 3, true},
                          {2, 3, 4, 3, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(MatchDataPool::checkTwoPosAdjacent(c.ca, c.ra, c.cb, c.rb), c.adjacent);
        EXPECT_EQ(MatchDataPool::checkTwoPosAdjacent(CoordinateInt(c.ca, c.ra), CoordinateInt(c.cb, c.rb)), c.adjacent);
    }
}

TEST_F(PoolTest, CellCentresFollowTileSizeAndCentre) {
    auto pool = board(9, 9);
    // A centre is CenterPos plus index times tile size, minus half the board, plus half a tile.
    // With nine tiles of 0.71 that is 0 - 3.195 + 0.355 = -2.84, and index 4 lands on the centre
    // itself.
    MatchVec2 corner = pool->pointForColumnRow(0, 0);
    EXPECT_NEAR(corner.x, -2.84f, 1e-5f);
    EXPECT_NEAR(corner.y, -2.84f, 1e-5f);
    EXPECT_TRUE(pool->pointForColumnRow(4, 4) == MatchVec2(0, 0));
    pool->CenterPos = MatchVec2(1, 2);
    // Changed after the board was set up and still effective, so positions are computed from the
    // current settings on each call. Width and height are independent: x uses 1.0 here while y
    // keeps 0.71.
    MatchConfig::Cof_TileWidth = 1.0f;
    EXPECT_TRUE(pool->pointForColumnRow(0, 8) == MatchVec2(1 - 4.0f, 2 + 8 * 0.71f - 4.5f * 0.71f + 0.355f));
}

TEST_F(PoolTest, SwapsExchangeCellsAndPositions) {
    auto pool = board(9, 9);
    auto a = place(*pool, 1, 1);
    auto b = place(*pool, 1, 2);
    a->CurrentPos = MatchVec2(10, 10);  // display positions, not cell centres, are exchanged
    b->CurrentPos = MatchVec2(20, 20);
    // A swap has to keep three things in step: the grid slots, the Column and Row stored in the
    // pieces, and their display positions.
    pool->performSwap(a, b);
    EXPECT_EQ(pool->getPiecesWithPos(1, 2), a);
    EXPECT_EQ(pool->getPiecesWithPos(1, 1), b);
    EXPECT_TRUE(CoordinateInt(a->Column, a->Row).equal(1, 2));
    EXPECT_TRUE(a->CurrentPos == MatchVec2(20, 20));
    EXPECT_TRUE(b->CurrentPos == MatchVec2(10, 10));

    // There is no partner to take a display position from, so the piece is put at the centre of
    // the target cell, and its old slot must become null.
    pool->performSwap(a, CoordinateInt(2, 2));  // into an empty cell
    EXPECT_EQ(pool->getPiecesWithPos(1, 2), nullptr);
    EXPECT_EQ(pool->getPiecesWithPos(2, 2), a);
    EXPECT_TRUE(a->CurrentPos == pool->pointForColumnRow(2, 2));

    pool->performSwap(b, CoordinateInt(2, 2));  // onto a piece: a plain swap
    EXPECT_EQ(pool->getPiecesWithPos(2, 2), b);
    EXPECT_EQ(pool->getPiecesWithPos(1, 1), a);

    CoordinateInt p(1, 1);
    CoordinateInt q(5, 6);
    // This static overload only exchanges the two coordinate values through references; no board
    // is involved.
    MatchDataPool::performSwap(p, q);
    EXPECT_TRUE(p.equal(5, 6));
    EXPECT_TRUE(q.equal(1, 1));
}

TEST_F(PoolTest, SwapRecordsExchangeTheirPositionsOnlyWhenApplied) {
    auto pool = board(9, 9);
    MatchSwap nothing(nullptr, nullptr, 1, 1, 1, 2);
    // Even with the empty-tile flag set, a record with no piece on either side moves nothing, so
    // its positions must stay as they were.
    nothing.swapWithEmptyTile = true;
    pool->performSwap(nothing);
    EXPECT_TRUE(nothing.posA.equal(1, 1));
    EXPECT_TRUE(nothing.posB.equal(1, 2));

    auto b = place(*pool, 4, 4);
    // B sits at (4,4) and the cell on A's side, (4,3), is empty. Applying the record moves B
    // there, and posB follows the piece while posA takes the vacated cell.
    MatchSwap onlyB(nullptr, b, 4, 3, 4, 4);
    onlyB.swapWithEmptyTile = true;
    pool->performSwap(onlyB);
    EXPECT_EQ(pool->getPiecesWithPos(4, 3), b);
    EXPECT_TRUE(onlyB.posA.equal(4, 4));
    EXPECT_TRUE(onlyB.posB.equal(4, 3));

    auto c = place(*pool, 5, 3);
    // Piece b is at (4,3) because of the swap just before, so this record relies on that one
    // having been applied.
    MatchSwap both(b, c, 4, 3, 5, 3);
    pool->performSwap(both);
    EXPECT_EQ(pool->getPiecesWithPos(5, 3), b);
    EXPECT_TRUE(both.posA.equal(5, 3));  // posA is the cell A now occupies
}

TEST_F(PoolTest, PieceSwapTestsInOrder) {
    auto pool = board(9, 9);
    using Setup = void (*)(MatchDataPool&, Pieces&);
    struct Case {
        const char* name;
        Setup setup;
        bool could;
    };
    // Each row after the first breaks one condition and leaves the rest idle, so a failure points
    // at a single test. The conditions live in different places: the piece itself, the cell's
    // state counters, the cell's items and the recorded curtains.
    const Case cases[] = {
        {"idle", [](MatchDataPool&, Pieces&) {}, true},
        {"matching", [](MatchDataPool&, Pieces& p) { p.MatchState = MatchState_Matching; }, false},
        {"combining", [](MatchDataPool&, Pieces& p) { p.BeInCombining = true; }, false},
        {"swapping", [](MatchDataPool&, Pieces& p) { p.BeInSwapping = true; }, false},
        {"dropping", [](MatchDataPool&, Pieces& p) { p.DropState = DropState_Dropping; }, false},
        {"drop locked", [](MatchDataPool&, Pieces& p) { p.increaseDropLock(1); }, false},
        {"swap locked", [](MatchDataPool&, Pieces& p) { p.increaseSwapLock(); }, false},
        {"strike target",
         [](MatchDataPool& pool, Pieces& p) { pool.increaseStateAtColumnRow(p.Column, p.Row, ChessBoardState_SingleMatch); },
         false},
        {"covered",
         [](MatchDataPool& pool, Pieces& p) { pool.addItemAtColumnRow(std::make_shared<ItemFly>(1), p.Column, p.Row); },
         false},
        {"under curtain",
         [](MatchDataPool& pool, Pieces&) {
             // The curtain starts at (2,5) and is 3 wide and 2 deep, covering columns 2 to 4 and
             // rows 5 to 4, which includes the piece at (3,4). Recording it is enough; it is not
             // placed in the item grid.
             pool.recordElement(std::make_shared<ItemCurtain>(2, 5, 3, 2, PiecesType_A, 5));
         },
         false},
    };
    for (const Case& c : cases) {
        // A new board for each case, because cell states, items and recorded elements stay with
        // the pool and would carry over into the next row.
        auto fresh = board(9, 9);
        auto p = place(*fresh, 3, 4);
        c.setup(*fresh, *p);
        EXPECT_EQ(fresh->isPiecesCouldSwap(p), c.could) << c.name;
    }
    EXPECT_FALSE(pool->isPiecesCouldSwap(nullptr));
}

TEST_F(PoolTest, CurtainsCoverTheirRectangleRightAndDown) {
    auto pool = board(9, 9);
    EXPECT_FALSE(pool->isUnderCurtain(2, 5));
    // The given cell is the top left corner. Width 3 runs right over columns 2 to 4, and height 2
    // runs down over rows 5 and 4.
    pool->recordElement(std::make_shared<ItemCurtain>(2, 5, 3, 2, PiecesType_B, 4));
    for (auto [c, r] : {std::pair{2, 5}, {4, 5}, {2, 4}, {4, 4}}) EXPECT_TRUE(pool->isUnderCurtain(c, r));
    // One cell beyond each edge in turn: left, right, above and below. An off-by-one in the extent
    // would show up here.
    for (auto [c, r] : {std::pair{1, 5}, {5, 5}, {2, 6}, {2, 3}}) EXPECT_FALSE(pool->isUnderCurtain(c, r));
    EXPECT_FALSE(pool->isMatchValidAtColumnRow(3, 4));
}

TEST_F(PoolTest, GameStartSetsLimitsAndRecountsRecordedTargets) {
    struct Case {
        int32_t steps;
        int32_t time;
        MissionLimitTypeEnum limit;
    };
    // Steps take precedence: 25 steps with 60 seconds is still a step level. Time counts only when
    // steps are 0, and with both at 0 there is no limit.
    for (const Case& c : {Case{0, 60, MissionLimit_Time}, Case{0, 0, MissionLimit_None}, Case{25, 60, MissionLimit_Step}}) {
        auto pool = board(9, 9);
        pool->StepLimit = c.steps;
        pool->TimeLimit = c.time;
        pool->initGameStart();
        EXPECT_EQ(pool->MissionLimitType, c.limit);
        EXPECT_EQ(pool->RemainStep, c.steps);
        EXPECT_TRUE(pool->RemainTime == static_cast<float>(c.time));
    }

    auto pool = board(9, 9);
    // With this flag the goal is derived from the board: initGameStart counts the recorded
    // elements, so they must be recorded before it runs. Plain and white chocolate add up to a
    // single Mission_Chocolate target of 2.
    pool->NeedRemoveAllChocolate = true;
    auto chocolate = std::make_shared<ItemBase>(ItemType_Chocolate, 1);
    chocolate->ElementType(Ele_Chocolate);
    auto whiteChocolate = std::make_shared<ItemBase>(ItemType_WhiteChoc, 1);
    whiteChocolate->ElementType(Ele_WhiteChoc);
    pool->recordElement(chocolate);
    pool->recordElement(whiteChocolate);
    pool->recordElement(std::make_shared<ItemFence>(0, 0, 1, MatchDefine::CoorDirection_Top));
    pool->initGameStart();
    EXPECT_EQ(*pool->missionTargetList.get(Mission_Chocolate), 2);
    EXPECT_TRUE(pool->ExistFenceThisRound);

    pool->removeElementRecord(chocolate);
    EXPECT_EQ(pool->getElementCount(Ele_Chocolate), 0);
    // A kind the pool keeps no list for can be recorded without error but leaves no trace: the
    // list is null and the count is 0. Callers that fetch a list must handle null.
    auto untracked = std::make_shared<ItemBase>(ItemType_MagicStone, 1);
    untracked->ElementType(Ele_MagicStone);
    pool->recordElement(untracked);
    EXPECT_EQ(pool->getElementList(Ele_MagicStone), nullptr);
    EXPECT_EQ(pool->getElementCount(Ele_MagicStone), 0);
}

TEST_F(PoolTest, DeleteDataTearsTheBoardDown) {
    MatchDataPool never;
    never.deleteData();  // no grids yet: nothing happens

    auto pool = board(3, 3);
    place(*pool, 1, 1);
    auto reality = std::make_shared<ItemMultiLink>(ItemType_JellyBomb, 1);
    auto part = std::make_shared<ItemMultiLink>(ItemType_JellyBomb, 1);
    // The part and its reality object refer to each other, and only the latter is put in the grid.
    // Teardown must also empty its link list, not just the grid slot; the test keeps its own
    // pointer so it can look afterwards.
    part->RealityObject = reality;
    reality->addLinkedObject(part);
    pool->addItemAtColumnRow(reality, 0, 0);
    pool->deleteData();
    EXPECT_EQ(pool->getPiecesWithPos(1, 1), nullptr);
    EXPECT_EQ(pool->_tiles(0, 0), nullptr);
    EXPECT_EQ(pool->_items(0, 0), nullptr);
    EXPECT_TRUE(reality->getLinkedObject().empty());
}

TEST_F(PoolTest, CellCodesDependOnTheRowCount) {
    auto pool = board(9, 9);
    // The code is column times row count plus row: 3 * 9 + 4 = 31. With 12 rows the same cell is 3
    // * 12 + 4 = 40, and decoding 31 there would give (2,7), so codes must not be kept across a
    // change of board size.
    EXPECT_EQ(MatchDataPool::getEncodeColumnRow(3, 4), 31);
    int32_t column = -1;
    int32_t row = -1;
    MatchDataPool::getDecodeColumnRow(31, column, row);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 4);
    // Called only for its effect on the static size; the returned pool is dropped at once.
    board(6, 12);
    EXPECT_EQ(MatchDataPool::getEncodeColumnRow(3, 4), 40);
    MatchDataPool::getDecodeColumnRow(40, column, row);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 4);

    // Ordinary types map to single bits, A to 1, D to 8 and F to 32, so several can be combined in
    // one mask. The balloon has no bit and adds nothing to such a mask.
    EXPECT_EQ(MatchDataPool::getEncodePiecesType(PiecesType_A), 1);
    EXPECT_EQ(MatchDataPool::getEncodePiecesType(PiecesType_D), 8);
    EXPECT_EQ(MatchDataPool::getEncodePiecesType(PiecesType_F), 32);
    EXPECT_EQ(MatchDataPool::getEncodePiecesType(PiecesType_Balloon), 0);
}

TEST_F(PoolTest, NeighbourQueriesStayInTheMatchZoneInScanOrder) {
    auto pool = board(9, 9);
    Cells found;
    pool->getSingleRoundPos({0, 0}, found);
    // The scan order is up, down, left, right, and the comparison depends on it. In the corner
    // only up and right remain.
    EXPECT_EQ(found, (Cells{{0, 1}, {1, 0}}));
    pool->getSingleRoundPos({4, 4}, found);  // appends without emptying
    EXPECT_EQ(found, (Cells{{0, 1}, {1, 0}, {4, 5}, {4, 3}, {3, 4}, {5, 4}}));

    Cells upDown;
    pool->getSingleTopDownPos({4, 8}, upDown);
    EXPECT_EQ(upDown, (Cells{{4, 7}}));
    Cells leftRight;
    pool->getSingleLeftRightPos({4, 8}, leftRight);
    EXPECT_EQ(leftRight, (Cells{{3, 8}, {5, 8}}));

    Cells ring;
    // The cells passed in are left out of the result: (4,3) is the right neighbour of (3,3) and
    // (3,3) the left one of (4,3), so six of the eight neighbours remain, grouped by source cell.
    pool->getMultipleRoundPos({{3, 3}, {4, 3}}, ring);
    EXPECT_EQ(ring, (Cells{{3, 4}, {3, 2}, {2, 3}, {4, 4}, {4, 2}, {5, 3}}));
}

TEST_F(PoolTest, NeighbourQueriesSkipFencedSidesOnlyWhenFencesBlock) {
    struct Case {
        bool fenceBreakMatch;
        bool checkFenceBlock;
        Cells expected;
    };
    // The fence above (4,4) removes (4,5) only when the level setting and the caller's argument
    // are both true; turning off either one brings the cell back.
    const Case cases[] = {
        {true, true, Cells{{4, 3}, {3, 4}, {5, 4}}},
        {false, true, Cells{{4, 5}, {4, 3}, {3, 4}, {5, 4}}},
        {true, false, Cells{{4, 5}, {4, 3}, {3, 4}, {5, 4}}},
    };
    for (const Case& c : cases) {
        auto pool = board(9, 9);
        addFence(*pool, 4, 4, MatchDefine::CoorDirection_Top);
        pool->FenceBreakMatch = c.fenceBreakMatch;
        Cells found;
        pool->getSingleRoundPos({4, 4}, found, c.checkFenceBlock);
        EXPECT_EQ(found, c.expected);
    }

    // A fence held by the neighbour, facing back, blocks as well.
    auto pool = board(9, 9);
    addFence(*pool, 3, 4, MatchDefine::CoorDirection_Right);
    Cells ring;
    pool->getMultipleRoundPos({{4, 4}}, ring, true);
    EXPECT_EQ(ring, (Cells{{4, 5}, {4, 3}, {5, 4}}));
}

TEST_F(PoolTest, FencesAreFoundFromEitherSide) {
    auto pool = board(9, 9);
    addFence(*pool, 3, 3, MatchDefine::CoorDirection_Top);
    auto own = pool->getItemFence(3, 3, MatchDefine::CoorDirection_Top);
    // This must stop the test: with a null result, the comparison below would pass as null against
    // null without finding a fence.
    ASSERT_NE(own, nullptr);
    // The fence belongs to (3,3), so the lookup from (3,4) has to check the cell below for the
    // opposite side, and it returns the same object.
    EXPECT_EQ(pool->getItemFence(3, 4, MatchDefine::CoorDirection_Bottom), own);
    EXPECT_FALSE(pool->checkItemFenceExist(3, 4, MatchDefine::CoorDirection_Top));
    EXPECT_FALSE(pool->checkItemFenceExist(3, 3, MatchDefine::CoorDirection_TopLeft));
    addFence(*pool, 0, 0, MatchDefine::CoorDirection_Left);
    EXPECT_TRUE(pool->checkItemFenceExist(0, 0, MatchDefine::CoorDirection_Left));
    EXPECT_FALSE(pool->checkItemFenceExist(0, 0, MatchDefine::CoorDirection_Bottom));  // no neighbour below
}

TEST_F(PoolTest, DirectionsAndCoordinateLists) {
    // Only the line matters, not the distance: five rows up is still Top. The same cell, or a pair
    // sharing neither row nor column, has no direction.
    EXPECT_EQ(MatchDataPool::getDirectionWithTwoPos({2, 2}, {2, 7}), Direction_Top);
    EXPECT_EQ(MatchDataPool::getDirectionWithTwoPos({2, 2}, {2, 0}), Direction_Down);
    EXPECT_EQ(MatchDataPool::getDirectionWithTwoPos({2, 2}, {6, 2}), Direction_Right);
    EXPECT_EQ(MatchDataPool::getDirectionWithTwoPos({2, 2}, {0, 2}), Direction_Left);
    EXPECT_EQ(MatchDataPool::getDirectionWithTwoPos({2, 2}, {2, 2}), Direction_None);
    EXPECT_EQ(MatchDataPool::getDirectionWithTwoPos({2, 2}, {5, 3}), Direction_None);

    // The duplicate is deliberate: removal must take out both copies of (1,1), not just the first.
    Cells operate{{1, 1}, {2, 2}, {1, 1}};
    MatchDataPool::removeSameCoordinate(operate, {{1, 1}});
    EXPECT_EQ(operate, (Cells{{2, 2}}));
    EXPECT_TRUE(MatchDataPool::isContainCoordinate(operate, 2, 2));
    EXPECT_FALSE(MatchDataPool::isContainCoordinate(operate, 1, 1));
}

TEST(SafeNumbers, BehaveAsPlainNumbers) {
    Zeph::SafeInt five(5);
    Zeph::SafeInt otherFive;
    // One value is set by the constructor and the other by SetValue. Both routes must give equal
    // objects with equal hashes, as hashed containers require.
    otherFive.SetValue(5);
    EXPECT_TRUE(five == otherFive);
    EXPECT_TRUE(five.Equals(otherFive));
    EXPECT_EQ(five.GetHashCode(), otherFive.GetHashCode());
    EXPECT_EQ((five + 3).GetValue(), 8);
    EXPECT_EQ((3 - five).GetValue(), -2);
    EXPECT_EQ((five + otherFive).Value(), 10);
    EXPECT_TRUE(five > 4);
    five -= 6;
    EXPECT_EQ(five, -1);
    // The smallest int32 has no positive counterpart, so storage that negated the value on the way
    // would overflow here.
    EXPECT_EQ(Zeph::SafeInt(INT32_MIN).GetValue(), INT32_MIN);

    Zeph::SafeFloat tenth(0.1f);
    // Float equality has a tolerance: a difference of about 0.000001 counts as equal and one of
    // 0.0001 does not.
    EXPECT_TRUE(tenth == Zeph::SafeFloat(0.100001f));
    EXPECT_FALSE(tenth == Zeph::SafeFloat(0.1001f));
    EXPECT_TRUE(tenth != 0.2f);
    EXPECT_FLOAT_EQ((tenth + 0.5f).GetValue(), 0.6f);
    EXPECT_FLOAT_EQ((1.0f - tenth).GetValue(), 0.9f);
    tenth += 1.0f;
    EXPECT_FLOAT_EQ(tenth, 1.1f);
    EXPECT_EQ(Zeph::SafeFloat(-0.0f).GetValue(), 0.0f);
    EXPECT_EQ(Zeph::SafeInt().GetValue(), 0);
}

TEST(MatchSwap, PredicatesReadBothPieces) {
    auto piece = [](PiecesType type, PiecesEffectType effect) {
        auto p = std::make_shared<Pieces>();
        p->PiecesType = type;
        p->changePiecesEffect(effect);
        return p;
    };
    const auto plainA = piece(PiecesType_A, PiecesEffect_None);
    const auto line = piece(PiecesType_A, PiecesEffect_Horizontal);
    const auto colour = piece(PiecesType_A, PiecesEffect_Color);
    const auto otherColour = piece(PiecesType_B, PiecesEffect_Color);

    EXPECT_TRUE(MatchSwap(plainA, piece(PiecesType_A, PiecesEffect_None), 0, 0, 0, 1).isSamePiecesType());
    EXPECT_TRUE(MatchSwap(colour, otherColour, 0, 0, 0, 1).isColorEffectWithColorEffect());
    // A colour effect falls under a different predicate depending on its partner: another colour
    // effect, some other effect such as this line, or a plain piece. The tests below check that
    // the plain piece is not taken for an effect.
    EXPECT_TRUE(MatchSwap(line, colour, 0, 0, 0, 1).isColorEffectWithNormalEffect());
    EXPECT_TRUE(MatchSwap(line, colour, 0, 0, 0, 1).isBothEffectPiecesSwapMatch());
    EXPECT_TRUE(MatchSwap(plainA, colour, 0, 0, 0, 1).isColorEffectWithNormalPieces());
    EXPECT_FALSE(MatchSwap(plainA, colour, 0, 0, 0, 1).isColorEffectWithNormalEffect());
    // A missing PiecesA with an effect in PiecesB reads as a double click, but a colour effect is
    // excluded. The predicates must therefore accept a null piece on either side.
    EXPECT_TRUE(MatchSwap(nullptr, line, 0, 0, 0, 1).isDoubleClickEffect());
    EXPECT_FALSE(MatchSwap(nullptr, colour, 0, 0, 0, 1).isDoubleClickEffect());
    EXPECT_FALSE(MatchSwap(plainA, nullptr, 0, 0, 0, 1).isSamePiecesType());

    MatchSwap original(line, plainA, 1, 2, 3, 4);
    // Set before copying so that the false value in the copy proves something. Code that copies a
    // record must set such flags again; the pieces themselves are shared, not cloned.
    original.forceSwap = true;
    const MatchSwap copy(original);
    EXPECT_EQ(copy.PiecesA, line);
    EXPECT_TRUE(copy.posB.equal(3, 4));
    EXPECT_FALSE(copy.forceSwap);  // only the pieces and cells are copied
}
