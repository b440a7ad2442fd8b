// Board set-up: the starting board over many seeds, spawner masks for the starting collectables,
// and the bounded outcomes of set-up, collectable placement, chameleon redraws and a failed
// shuffle.

#include <string>
#include <vector>

#include "DirectorTestSupport.h"
#include "engine/foundation/LevelDataLoader.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/MatchControl.h"

namespace MatchThree::test {
namespace {

// Every board cell with a tile holds a piece.
bool boardFilled(GameDirector& director) {
    // Cells without a tile are passed over, so a board with holes can still count as filled.
    for (int c = 0; c < MatchDataPool::TotalNumColumns; ++c)
        for (int r = 0; r < MatchDataPool::TotalNumRows; ++r)
            if (director.tilesExistAtColumnRow(c, r) && !director.piecesAtColumnRow(c, r)) return false;
    return true;
}

TEST(BoardSetup, StartingBoardHasNoReadyChainAndAMoveOverManySeeds) {
    for (const char* file : {"plain.json", "covers.json"}) {
        // Board size, random streams and message bus belong to the thread, so a fresh one keeps
        // the first level's state out of the second.
        onFreshThread([&] {
            const std::string text = readFile(std::string(M3_RES_DIR) + "/levels/" + file);
            for (uint64_t seed = 1; seed <= 200; ++seed) {
                // Each seed loads over the board before it; the game is left once, after the last
                // seed.
                GameDirector& director = loadLevel(text, seed);
                auto control = director.getMatchControl();
                // A failed ASSERT returns from this lambda only, so the loop over the files still
                // goes on to the next level.
                ASSERT_FALSE(control->isExistCouldMatchs()) << file << " seed " << seed;
                // Asks each cell by itself as well, so the result does not rest on the whole-board
                // answer alone.
                for (int c = 0; c < MatchDataPool::TotalNumColumns; ++c)
                    for (int r = 0; r < MatchDataPool::TotalNumRows; ++r)
                        ASSERT_FALSE(control->hasChainAtColumnRow(c, r)) << file << " seed " << seed;
                // Searches the moves anew, so that the next answer is about the board as it
                // stands.
                control->detectPossibleSwaps();
                ASSERT_TRUE(control->isExistCouldSwaps()) << file << " seed " << seed;
            }
            GameDirector::getInstance()->exitGame();
        });
    }
}

TEST(BoardSetup, StartingCollectablesGoOnlyToSpawnersThatMayDropThem) {
    struct Case {
        const char* name;
        int32_t middleMask;
        int collectables;
    };
    // Mask 3 drops pieces and collectables, mask 1 pieces only. Three are wanted but only the middle
    // spawner may take one: the placing stops instead of redrawing a taken cell for ever.
    const Case cases[] = {{"one spawner may", 3, 1}, {"none may", 1, 0}};
    for (const auto& c : cases) {
        onFreshThread([&] {
            std::string top = "[";
            // Only the cell of column 4 gets the mask under test; the other eight spawners have
            // mask 1 and may drop pieces only.
            for (int column = 0; column < 9; ++column)
                top += std::string(column ? "," : "") + "[1," + std::to_string(column == 4 ? c.middleMask : 1) + "]";
            top += "]";
            std::string element = "[";
            // The eight rows below the spawners come first in the list and are empty. The spawner
            // row is appended last and so becomes row 8, the top of the board.
            for (int row = 0; row < 8; ++row) element += "[[],[],[],[],[],[],[],[],[]],";
            element += top + "]";
            const std::string text = "{\"eVersion\":3,\"column\":9,\"row\":9,\"colorEnable\":[1,1,1,1,1,0,0],\"element\":" +
                                     element + ",\"mission\":[7,3],\"collectExpect\":[1,2,3],\"collectMin\":3," +
                                     "\"missionLimit\":[0,20,100,200,300]}";
            GameDirector& director = loadLevel(text);
            int found = 0;
            for (int col = 0; col < 9; ++col)
                for (int row = 0; row < 9; ++row) {
                    auto pieces = director.piecesAtColumnRow(col, row);
                    if (pieces && pieces->PiecesType == PiecesType_CollectA) {
                        ++found;
                        // The one permitted cell is the middle spawner's own, column 4 and row 8.
                        // A collectable anywhere else means that a mask was ignored.
                        EXPECT_EQ(col, 4) << c.name;
                        EXPECT_EQ(row, 8) << c.name;
                    }
                }
            EXPECT_EQ(found, c.collectables) << c.name;
            // Giving up on the missing collectables must not leave a gap: those cells get ordinary
            // pieces.
            EXPECT_TRUE(boardFilled(director)) << c.name;
            director.exitGame();
        });
    }
}

// The level asks for two random specials. If those of a rejected attempt stayed on the board, or
// its chains left new ones, the count would rise above two with the number of attempts.
TEST(BoardSetup, EveryAttemptStartsFromTheLevelsOwnSpecials) {
    struct Case {
        const char* name;
        std::string fixedPieces;
        // Whether an attempt is rejected depends on the draws in the first case, so it runs over
        // 60 seeds. In the second case each attempt fails whatever is drawn, and one seed is
        // enough.
        uint64_t seeds;
    };
    // Two rows of fixed pieces that rejected attempts could turn into specials; and three fixed pieces
    // in a row, so that every attempt is rejected.
    const Case cases[] = {
        {"fixed rows", ",\"color\":[[1,0,2,0,1,0,2,0,1,0,2,0,1,0,2,0,1,0],[2,0,1,0,2,0,1,0,2,0,1,0,2,0,1,0,2,0]]", 60},
        {"every attempt fails", ",\"color\":[[1,0,1,0,1,0]]", 1},
    };
    for (const auto& c : cases) {
        onFreshThread([&] {
            const std::string text = levelText("[1,50]", "[0,10,100,200,300]", ",\"randomElement\":[12,2]" + c.fixedPieces);
            for (uint64_t seed = 1; seed <= c.seeds; ++seed) {
                GameDirector& director = loadLevel(text, seed);
                int specials = 0;
                for (int col = 0; col < 9; ++col)
                    for (int row = 0; row < 9; ++row) {
                        const auto pieces = director.piecesAtColumnRow(col, row);
                        // An empty cell counts as no special, as does a piece without an effect.
                        specials += pieces && !pieces->isEffectNone() ? 1 : 0;
                    }
                ASSERT_EQ(specials, 2) << c.name << " seed " << seed;
            }
            GameDirector::getInstance()->exitGame();
        });
    }
}

TEST(BoardSetup, TheLargestBoardALevelMayAskForSetsUpWithAMove) {
    onFreshThread([] {
        // Taken from the loader's own limit, so the test keeps to the largest size if that limit
        // changes.
        const int side = LevelDataLoader::MaxBoardSide;
        std::string element = "[";
        for (int row = 0; row < side; ++row) {
            element += row == 0 ? "[" : ",[";
            // Only the last row listed, the top of the board, gets spawners; the cells below stay
            // empty in the level text.
            for (int column = 0; column < side; ++column) element += std::string(column ? "," : "") + (row == side - 1 ? "[1,1]" : "[]");
            element += "]";
        }
        element += "]";
        const std::string text = "{\"eVersion\":3,\"column\":" + std::to_string(side) + ",\"row\":" + std::to_string(side) +
                                 ",\"colorEnable\":[1,1,1,1,1,0,0],\"element\":" + element +
                                 ",\"mission\":[1,50],\"missionLimit\":[0,10,100,200,300]}";
        GameDirector& director = loadLevel(text);
        EXPECT_TRUE(boardFilled(director));
        auto control = director.getMatchControl();
        // A large board has more places for an accidental chain, yet it must meet the same two
        // conditions as a small one: no ready chain, and at least one move.
        EXPECT_FALSE(control->isExistCouldMatchs());
        control->detectPossibleSwaps();
        EXPECT_TRUE(control->isExistCouldSwaps());
        director.exitGame();
    });
}

TEST(BoardSetup, LevelThatCanNeverGiveAnAcceptableBoardStillLoadsAndPlays) {
    onFreshThread([] {
        // Three fixed pieces of colour A in a row: every attempt holds a ready chain.
        BusLog log;
        const std::string text = levelText("[1,50]", "[0,10,100,200,300]", ",\"color\":[[1,0,1,0,1,0]]");
        GameDirector& director = loadLevel(text);
        EXPECT_TRUE(boardFilled(director));
        // The fixed pieces are not redrawn, so the chain is still there when set-up gives up and
        // keeps the board. Loading has to return all the same.
        EXPECT_TRUE(director.getMatchControl()->isExistCouldMatchs());
        director.gameStart();
        // The game reaches the state that waits for a swap only after the ready chain is gone, and
        // the score checked next comes from that chain, as no move was made.
        ASSERT_TRUE(stepUntil(director, [&] { return director.MatchState() == GameState_WaitSwap; }));
        EXPECT_GT(director.getCurrentScore(), 0) << "the fixed chain resolved";
        director.exitGame();
    });
}

TEST(BoardSetup, SingleColourLevelKeepsItsChameleonColour) {
    onFreshThread([] {
        MatchConfig::Cof_ChameleonType = 1;
        // Only the first colour is enabled, so each redraw can give nothing but colour A.
        const std::string text = "{\"eVersion\":3,\"column\":9,\"row\":9,\"colorEnable\":[1,0,0,0,0,0,0],"
                                 "\"mission\":[1,10],\"missionLimit\":[0,10,100,200,300]}";
        GameDirector& director = loadLevel(text);
        auto chameleon = director.piecesAtColumnRow(0, 0);
        ASSERT_TRUE(chameleon);
        chameleon->changePiecesEffect(PiecesEffect_Chameleon);
        // The only kind the level draws is the piece's own: it keeps its colour.
        EXPECT_FALSE(director.getMatchControl()->picesChameleon());
        EXPECT_EQ(chameleon->PiecesType, PiecesType_A);
        director.exitGame();
    });
}

TEST(BoardSetup, FailedShuffleLeavesEveryPieceInItsCell) {
    onFreshThread([] {
        GameDirector& director = loadLevel();
        std::vector<std::shared_ptr<Pieces>> before;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) {
                auto pieces = director.piecesAtColumnRow(c, r);
                // With all 81 pieces alike, each arrangement contains ready chains, so no shuffle
                // can be accepted.
                pieces->PiecesType = PiecesType_A;
                // Stored column by column; the loop at the end walks the same way, so one running
                // index pairs each cell with its earlier piece.
                before.push_back(pieces);
            }
        std::vector<std::shared_ptr<Pieces>> partake;
        // Pieces all alike: one attempt (81 draws of the board stream) shows that none can succeed.
        director.getLevel()->setChessBoardSeed(77);
        EXPECT_FALSE(director.getMatchControl()->shuffle(partake));
        // The next number of the stream shows how far the shuffle moved it. A second attempt would
        // have used 162 draws, and this value would then differ from the one after 81.
        const int32_t afterShuffle = MatchDataPool::RandomInt(0, 1 << 30);
        director.getLevel()->setChessBoardSeed(77);
        // The range given here does not matter for the position: a call with a valid range moves
        // the stream by one draw.
        for (int draw = 0; draw < 81; ++draw) MatchDataPool::RandomInt(0, 80);
        EXPECT_EQ(afterShuffle, MatchDataPool::RandomInt(0, 1 << 30));
        // The list names the pieces that took part, even though the shuffle failed and none of
        // them moved.
        EXPECT_EQ(partake.size(), 81u);
        std::size_t i = 0;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r, ++i) {
                auto pieces = director.piecesAtColumnRow(c, r);
                // Compares the pointers, not the colours, which are all the same by now; a swap of
                // two pieces would go unnoticed otherwise.
                ASSERT_EQ(pieces, before[i]);
                EXPECT_EQ(pieces->Column, c);
                EXPECT_EQ(pieces->Row, r);
            }
        director.exitGame();
    });
}

TEST(BoardSetup, ShuffleMovesOnlyPlainPiecesAndLeavesAMoveWithoutReadyChain) {
    onFreshThread([] {
        GameDirector& director = loadLevel();
        auto bomb = director.piecesAtColumnRow(4, 4);
        // The effect takes this piece out of the shuffle, so 80 of the 81 pieces take part and the
        // bomb keeps its cell.
        bomb->changePiecesEffect(PiecesEffect_Bomb);
        std::vector<std::shared_ptr<Pieces>> partake;
        ASSERT_TRUE(director.getMatchControl()->shuffle(partake));
        EXPECT_EQ(partake.size(), 80u);
        EXPECT_EQ(director.piecesAtColumnRow(4, 4), bomb);
        EXPECT_FALSE(director.getMatchControl()->isExistCouldMatchs());
        EXPECT_TRUE(director.getMatchControl()->isExistCouldSwaps());
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r) {
                // A piece stores its own position besides its place in the grid. A shuffle has to
                // update both, or later steps would act on the wrong cell.
                EXPECT_EQ(director.piecesAtColumnRow(c, r)->Column, c);
                EXPECT_EQ(director.piecesAtColumnRow(c, r)->Row, r);
            }
        director.exitGame();
    });
}

TEST(BoardSetup, TurnResetClearsEveryPerTurnValue) {
    onFreshThread([] {
        GameDirector& director = loadLevel();
        auto level = director.getLevel();
        auto control = director.getMatchControl();
        // Each value is first moved away from its reset state, or the checks below would pass
        // without any reset. For isFirstNormalMatch that state is true, unlike the other flags.
        control->matchBonus = 4;
        control->isFirstNormalMatch = false;
        level->HadChocolateMatched = level->HadMarshmallowMatched = level->HadWhiteChocMatched = true;
        level->CreateChocolateNum = level->CreateWhiteChocNum = level->CreateMarshmallowNum = 2;
        level->HavePiecesObstacleMatched = true;
        control->prepareIntoNextTurn();
        EXPECT_EQ(control->matchBonus, 0);
        EXPECT_TRUE(control->isFirstNormalMatch);
        EXPECT_FALSE(level->HadChocolateMatched || level->HadMarshmallowMatched || level->HadWhiteChocMatched);
        EXPECT_EQ(level->CreateChocolateNum + level->CreateWhiteChocNum + level->CreateMarshmallowNum, 0);
        EXPECT_FALSE(level->HavePiecesObstacleMatched);
        director.exitGame();
    });
}

}  // namespace
}  // namespace MatchThree::test
