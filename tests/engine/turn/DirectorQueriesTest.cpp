// The director's script-reachable cell queries and boosters with cells off the board, and the
// fish target reservation of no cell.

#include "DirectorTestSupport.h"
#include "engine/elements/controls/FishControl.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/TaskControl.h"

namespace MatchThree::test {
namespace {

// Column and row each need their own bounds check. On the 9 x 9 board an unchecked row * 9 +
// column would turn (9, 0) into 9, the index of (0, 1), and (-5, 4) into 31, so testing only a
// flat index against 81 would let both through.
TEST(GameDirectorQueries, CellsOffTheBoardAnswerNothing) {
    onFreshThread([] {
        GameDirector& director = loadLevel();
        const CoordinateInt outside[] = {{-1, -1}, {9, 0}, {0, 9}, {-5, 4}, {100000, 100000}};
        for (const auto& cell : outside) {
            const int32_t c = cell.column;
            const int32_t r = cell.row;
            EXPECT_FALSE(director.tilesExistAtColumnRow(c, r));
            EXPECT_EQ(director.piecesAtColumnRow(c, r), nullptr);
            EXPECT_EQ(director.itemsAtColumnRow(c, r), nullptr);
            EXPECT_EQ(director.getFixedElement(Ele_PiecesCreate, c, r), nullptr);
            EXPECT_FALSE(director.isExistFixedElement(Ele_PiecesCreate, c, r, 0));
            // Queries that return neither a pointer nor a bool answer with a neutral value:
            // Ele_None here, the direction (0, 0) below.
            EXPECT_EQ(director.getTopOrderElementTypeAtColumnRow(c, r), Ele_None);
            EXPECT_EQ(director.getMoveDiretionAtTile(c, r), CoordinateInt(0, 0));
            EXPECT_EQ(director.getClickRespondItemAtColumnRow(c, r), nullptr);
            EXPECT_EQ(director.getClickRespondPiecesAtColumnRow(c, r), nullptr);
            EXPECT_FALSE(director.isExistSwapEnablePieces(c, r));
            EXPECT_FALSE(director.isPiecesCouldDoubleClickMatch(c, r));
        }
        // Inside the board the same queries see the level: a spawner on the top row.
        EXPECT_TRUE(director.isExistFixedElement(Ele_PiecesCreate, 4, 8, 0));
        // Loading alone puts pieces on the board: this one is there before gameStart is called.
        EXPECT_NE(director.piecesAtColumnRow(4, 8), nullptr);

        // A booster given cells off the board or without a piece skips them.
        director.gameStart();
        ASSERT_TRUE(stepUntil(director, [&] { return director.MatchState() == GameState_WaitSwap; }));
        // Both cells are outside, (9, 9) by one in each direction, so neither of the two bombs
        // finds a piece and the call returns false.
        EXPECT_FALSE(director.fixedPosChangeToEffectPieces({{PiecesEffect_Bomb, 2}}, {{-1, -1}, {9, 9}}));
        // A skipped cell does not use up an effect. The single bomb passes over (-1, -1) and lands
        // on (3, 3), which leaves none for (4, 4).
        EXPECT_TRUE(director.fixedPosChangeToEffectPieces({{PiecesEffect_Bomb, 1}}, {{-1, -1}, {3, 3}, {4, 4}}));
        EXPECT_EQ(director.piecesAtColumnRow(3, 3)->getEffectType(), PiecesEffect_Bomb);
        EXPECT_EQ(director.piecesAtColumnRow(4, 4)->getEffectType(), PiecesEffect_None) << "one effect, one cell";
        director.exitGame();
    });
}

// A search without a result answers (-1, -1), and that goes straight into strikeTargetPos, which
// therefore has to accept it. The strike at (4, 4) then shows what a real cell gets: its
// SingleMatch state is set by the call itself, with no update in between.
TEST(FishControl, StrikeAtNoCellReservesNothing) {
    onFreshThread([] {
        GameDirector& director = loadLevel();
        auto level = director.getLevel();
        FishControl fish(level);
        FishFlyInfo flight(PiecesType_A, FishMix_None, 4, 4);
        const CoordinateInt target = fish.findTargetPos(flight, {});
        EXPECT_EQ(target, CoordinateInt(-1, -1));
        fish.strikeTargetPos(target.column, target.row, 0.5f);
        fish.strikeTargetPos(4, 4, 0.5f);
        EXPECT_TRUE(level->getExistStateAtColumnRow(4, 4, ChessBoardState_SingleMatch));
        director.exitGame();
    });
}

// The last argument of addTaskChangeState gives the direction: false puts the state on the cell,
// true takes it off. Even a task of delay 0 stays pending until update runs, and handleComplete is
// true only once both are done.
TEST(TaskControl, DueTasksChangeTheirCellAndHoldTheBoardUntilThen) {
    onFreshThread([] {
        GameDirector& director = loadLevel();
        auto level = director.getLevel();
        TaskControl tasks(level);
        tasks.addTaskChangeState(0.0f, 2, 2, ChessBoardState_ForbidFill, false);
        tasks.addTaskChangeState(0.25f, 2, 2, ChessBoardState_ForbidFill, true);
        EXPECT_FALSE(tasks.handleComplete());
        tasks.update(0.1f);
        EXPECT_TRUE(level->getExistStateAtColumnRow(2, 2, ChessBoardState_ForbidFill)) << "a task of delay 0 is due at once";
        EXPECT_FALSE(tasks.handleComplete());
        // 0.1 s and 0.15 s add up to the second task's delay of 0.25 s.
        tasks.update(0.15f);
        EXPECT_FALSE(level->getExistStateAtColumnRow(2, 2, ChessBoardState_ForbidFill));
        EXPECT_TRUE(tasks.handleComplete());
        director.exitGame();
    });
}

}  // namespace
}  // namespace MatchThree::test
