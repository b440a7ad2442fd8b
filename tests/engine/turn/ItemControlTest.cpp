// Item movement: conveyor chains, closed and open, and the riders' move message.

#include <set>

#include "DirectorTestSupport.h"
#include "engine/elements/ItemTransBoard.h"
#include "engine/elements/controls/ItemControl.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/ElementMessages.h"

namespace MatchThree::test {
namespace {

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
        ItemControl control(pool);
        control.processTransBoard();
        EXPECT_TRUE(c->TransLongDistance);
        EXPECT_FALSE(a->TransLongDistance);
        EXPECT_EQ(b->CornerType, Corner_None);
        EXPECT_EQ(a->TargetTransBoard.lock(), b);

        BusLog log;
        ASSERT_TRUE(control.checkTransBoard());
        EXPECT_EQ(director.piecesAtColumnRow(1, 0), onA);
        EXPECT_EQ(director.piecesAtColumnRow(2, 0), onB);
        EXPECT_EQ(director.piecesAtColumnRow(0, 0), onC);
        EXPECT_EQ(onA->Column, 1);
        std::vector<std::pair<std::shared_ptr<ItemTransBoard>, std::shared_ptr<ItemTransBoard>>> moves;
        for (std::size_t i = 0; i < log.types.size(); ++i)
            if (auto m = std::dynamic_pointer_cast<MsgItemTransBoard>(log.messages[i])) moves.emplace_back(m->fromTransBoard, m->toTransBoard);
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
        std::set<std::shared_ptr<Pieces>> before{director.piecesAtColumnRow(3, 2), director.piecesAtColumnRow(4, 2)};
        ItemControl control(pool);
        control.processTransBoard();
        ASSERT_TRUE(control.checkTransBoard());
        std::set<std::shared_ptr<Pieces>> after{director.piecesAtColumnRow(3, 2), director.piecesAtColumnRow(4, 2)};
        EXPECT_EQ(after, before);
        for (const auto& pieces : after) EXPECT_EQ(director.piecesAtColumnRow(pieces->Column, pieces->Row), pieces);
        director.exitGame();
    });
}

TEST(ItemControl, EveryMatchingFramePostsTheRidersEvenWithoutAny) {
    onFreshThread([] {
        GameDirector& director = loadLevel();
        BusLog log;
        director.gameStart();
        int matchingFrames = 0;
        for (int frame = 0; frame < 100; ++frame) {
            matchingFrames += director.MatchState() == GameState_Matching ? 1 : 0;
            director.matchGameLoop(1.0f / 60.0f);
        }
        ASSERT_GT(matchingFrames, 0);
        EXPECT_EQ(log.count(Msg_ItemMove), matchingFrames);
        EXPECT_TRUE(log.last<MsgItemMove>(Msg_ItemMove)->needMoveItemList.empty());
        director.exitGame();
    });
}

}  // namespace
}  // namespace MatchThree::test
