// Item movement: conveyor chains, closed and open, the riders' move message, fly jumps and splits.

#include <set>

#include "DirectorTestSupport.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemTransBoard.h"
#include "engine/elements/controls/ItemControl.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/ElementMessages.h"

namespace MatchThree::test {
namespace {

// Drives ItemControl through single steps on a loaded level and checks both the board it leaves
// and the messages it posts. Each test runs on a fresh thread, sets up its conveyors or flies
// first, and then calls the step under test. For conveyors, processTransBoard must come before
// checkTransBoard, because the first links each board to its target and the second hands the
// pieces on. A BusLog hears messages from its construction on, so where it is created decides
// which ones a test sees.
std::shared_ptr<ItemTransBoard> addBoard(MatchDataPool& pool, int32_t column, int32_t row, int32_t feedsColumn) {
    auto board = std::make_shared<ItemTransBoard>(column, row, Direction_Right, feedsColumn, row);
    pool.addItemAtColumnRow(board, column, row);
    pool.recordElement(board);
    return board;
}

TEST(ItemControl, ConveyorLoopHandsEveryCellOnAgainstTheBelt) {
    onFreshThread([] {
        GameDirector& director = loadLevel();
        auto pool = director.getLevel();
        // A straight belt along row 0 whose last cell feeds the first from afar.
        auto a = addBoard(*pool, 0, 0, 1);
        auto b = addBoard(*pool, 1, 0, 2);
        auto c = addBoard(*pool, 2, 0, 0);
        const auto onA = director.piecesAtColumnRow(0, 0);
        const auto onB = director.piecesAtColumnRow(1, 0);
        const auto onC = director.piecesAtColumnRow(2, 0);
        // The pieces were fetched before this point, so the pointers onA, onB and onC still name
        // them after the move.
        ItemControl control(pool);
        control.processTransBoard();
        // Board c at column 2 faces right but feeds column 0, which is not the next cell, so it
        // counts as long distance; a feeds column 1, right beside it.
        EXPECT_TRUE(c->TransLongDistance);
        EXPECT_FALSE(a->TransLongDistance);
        EXPECT_EQ(b->CornerType, Corner_None);
        EXPECT_EQ(a->TargetTransBoard.lock(), b);

        BusLog log;
        ASSERT_TRUE(control.checkTransBoard());
        // Every piece moves one cell along the belt: 0 to 1, 1 to 2, and 2 round to 0.
        EXPECT_EQ(director.piecesAtColumnRow(1, 0), onA);
        EXPECT_EQ(director.piecesAtColumnRow(2, 0), onB);
        EXPECT_EQ(director.piecesAtColumnRow(0, 0), onC);
        EXPECT_EQ(onA->Column, 1);
        std::vector<std::pair<std::shared_ptr<ItemTransBoard>, std::shared_ptr<ItemTransBoard>>> moves;
        // The log keeps types and messages side by side, and the cast drops every message that is
        // not a conveyor move.
        for (std::size_t i = 0; i < log.types.size(); ++i)
            if (auto m = std::dynamic_pointer_cast<MsgItemTransBoard>(log.messages[i])) moves.emplace_back(m->fromTransBoard, m->toTransBoard);
        // The moves are posted from the end of the belt backwards, so after the first one each
        // move goes into the cell that the move before it left.
        const decltype(moves) expected{{c, a}, {b, c}, {a, b}};
        EXPECT_EQ(moves, expected);
        EXPECT_FALSE(a->HadTransOver || b->HadTransOver || c->HadTransOver);
        director.exitGame();
    });
}

TEST(ItemControl, OpenConveyorEndsTheRunAndLosesNoPiece) {
    onFreshThread([] {
        GameDirector& director = loadLevel();
        auto pool = director.getLevel();
        // Nothing feeds the first cell, and the last feeds a cell without a conveyor.
        addBoard(*pool, 3, 2, 4);
        addBoard(*pool, 4, 2, 5);
        // Sets are compared because this test leaves open which piece ends in which cell; a lost
        // or doubled piece would still change the set.
        std::set<std::shared_ptr<Pieces>> before{director.piecesAtColumnRow(3, 2), director.piecesAtColumnRow(4, 2)};
        ItemControl control(pool);
        control.processTransBoard();
        ASSERT_TRUE(control.checkTransBoard());
        std::set<std::shared_ptr<Pieces>> after{director.piecesAtColumnRow(3, 2), director.piecesAtColumnRow(4, 2)};
        EXPECT_EQ(after, before);
        // The piece's own Column and Row must agree with the cell the pool keeps it in, or later
        // lookups by position would go astray.
        for (const auto& pieces : after) EXPECT_EQ(director.piecesAtColumnRow(pieces->Column, pieces->Row), pieces);
        director.exitGame();
    });
}

TEST(ItemControl, EveryMatchingFramePostsTheRidersEvenWithoutAny) {
    onFreshThread([] {
        GameDirector& director = loadLevel();
        // The log is created before gameStart so that messages from the first frame on are
        // counted.
        BusLog log;
        director.gameStart();
        int matchingFrames = 0;
        for (int frame = 0; frame < 100; ++frame) {
            // The state is read before the loop step, since the step itself may change it; a frame
            // counts by the state it starts in.
            matchingFrames += director.MatchState() == GameState_Matching ? 1 : 0;
            director.matchGameLoop(1.0f / 60.0f);
        }
        // Without a matching frame the comparison below would pass as 0 == 0 and prove nothing.
        ASSERT_GT(matchingFrames, 0);
        EXPECT_EQ(log.count(Msg_ItemMove), matchingFrames);
        EXPECT_TRUE(log.last<MsgItemMove>(Msg_ItemMove)->needMoveItemList.empty());
        director.exitGame();
    });
}

// Flies at (2, 5) and (4, 5) whose only free neighbour is (3, 5): ice boxes cover the others.
struct FlyBoard {
    FlyBoard() : director(loadLevel()), pool(director.getLevel()), control(pool) {
        left = std::dynamic_pointer_cast<ItemFly>(pool->createElementAtColumnRow(2, 5, Ele_Fly, 1));
        right = std::dynamic_pointer_cast<ItemFly>(pool->createElementAtColumnRow(4, 5, Ele_Fly, 1));
        for (const CoordinateInt& cell : {CoordinateInt(2, 6), CoordinateInt(2, 4), CoordinateInt(1, 5), CoordinateInt(4, 6),
                                          CoordinateInt(4, 4), CoordinateInt(5, 5)})
            pool->createElementAtColumnRow(cell.column, cell.row, Ele_IceBox, 1);
        // Attaching comes last, once the flies and boxes are all on the board.
        control.setItemAttachWithPieces();
    }
    // Because the destructor exits the game, a failed ASSERT that leaves the test early exits it
    // too.
    ~FlyBoard() { director.exitGame(); }

    // Members are initialised in this order, and pool needs director just as control needs pool,
    // so the order must be kept.
    GameDirector& director;
    std::shared_ptr<MatchDataPool> pool;
    ItemControl control;
    std::shared_ptr<ItemFly> left;
    std::shared_ptr<ItemFly> right;
};

TEST(ItemControl, OfTwoFliesBesideOneFreeCellTheLeftOneJumps) {
    onFreshThread([] {
        FlyBoard board;
        ASSERT_TRUE(board.left && board.right);
        BusLog log;
        ASSERT_TRUE(board.control.checkFlyJump());
        EXPECT_EQ(board.left->Column, 3);
        // After the jump the fly has to be tied to the piece of its new cell, not to the one it
        // left at (2, 5).
        EXPECT_EQ(board.left->AttachPieces, board.director.piecesAtColumnRow(3, 5));
        EXPECT_EQ(board.right->Column, 4) << "its only free cell is taken now";
        EXPECT_EQ(log.last<MsgItemFlyJump>(Msg_ItemFlyJump)->flyJumpList.size(), 1u);
    });
}

TEST(ItemControl, MarkedFlySplitsIntoAFreeNeighbour) {
    onFreshThread([] {
        FlyBoard board;
        // Level 2 is what gets shared out: the split leaves level 1 here and gives level 1 to the
        // new fly at (3, 5).
        board.left->ItemLevel(2);
        board.left->NeedBreakDown = true;
        BusLog log;
        ASSERT_TRUE(board.control.checkFlyBreakDown());
        EXPECT_EQ(board.left->ItemLevel(), 1);
        EXPECT_FALSE(board.left->NeedBreakDown);
        const auto split = log.last<MsgItemFlyBreakDown>(Msg_ItemFlyBreakDown);
        ASSERT_TRUE(split && split->newCreateFly);
        EXPECT_EQ(split->newCreateFly->Column, 3);
        EXPECT_EQ(split->newCreateFly->ItemLevel(), 1);
        // The first call cleared the mark, so a second call finds no fly to split and reports
        // false.
        EXPECT_FALSE(board.control.checkFlyBreakDown()) << "nothing left to split";
    });
}

}  // namespace
}  // namespace MatchThree::test
