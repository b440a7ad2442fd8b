// The move chooser's trial swaps, made only in the keys it reads, against the same swaps made on
// the board by the chain builder of the swap hints.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/turn/MatchChain.h"
#include "engine/turn/MatchSwap.h"
#include "engine/turn/SwapTipsControl.h"
#include "engine/turn/SwapTrialBoard.h"
#include "engine/turn/TurnTestSupport.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

// A 9x9 board of four colours (chains everywhere) with a few empty cells, holes, liquorice and
// balloons, drawn from the seed.
std::vector<std::string> randomRows(uint32_t seed) {
    std::vector<std::string> rows(9, std::string(9, 'A'));
    uint32_t state = seed * 2654435761u + 1;
    for (auto& row : rows) {
        for (char& cell : row) {
            state = state * 1664525u + 1013904223u;
            const uint32_t draw = (state >> 16) % 40;
            cell = draw < 36 ? static_cast<char>('A' + draw % 4) : ".#LO"[draw - 36];
        }
    }
    return rows;
}

class SwapTrialBoardTest : public TurnTest {};

}  // namespace

TEST_F(SwapTrialBoardTest, EverySwapFindsTheChainsThatMakingItOnTheBoardFinds) {
    std::size_t chainsCompared = 0;
    for (const int32_t squares : {1, 2}) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            MatchConfig::Cof_MatchSquare = squares;
            board(randomRows(seed));
            // Flies, whose cells let no piece join a chain (the piece swapped in either); specials
            // (two side by side make no chain), a dropping piece and a swapping one (neither joins
            // a chain).
            for (const auto& [c, r] : {std::pair{3, 3}, {3, 5}, {7, 1}}) pool->createElementAtColumnRow(c, r, Ele_Fly, 1);
            for (const auto& [c, r, effect] : {std::tuple{1, 1, PiecesEffect_Vertical}, {2, 1, PiecesEffect_Bomb}, {5, 6, PiecesEffect_Fish}})
                if (const auto pieces = at(c, r)) pieces->changePiecesEffect(effect);
            if (const auto pieces = at(4, 4)) pieces->DropState = DropState_Dropping;
            if (const auto pieces = at(6, 2)) pieces->BeInSwapping = true;

            SwapTipsControl onBoard(pool, control.get());
            SwapTrialBoard trial(*pool, *control, onBoard.checkSquareMatchOffsetList);
            trial.read();
            // Every pair of neighbouring pieces, whether or not it is a possible move.
            for (int32_t c = 0; c < 9; ++c) {
                for (int32_t r = 0; r < 9; ++r) {
                    for (const auto& [dc, dr] : {std::pair{1, 0}, {0, 1}}) {
                        const auto a = at(c, r);
                        const auto b = at(c + dc, r + dr);
                        if (!a || !b) continue;
                        MatchSwap swap(a, b, c, r, c + dc, r + dr);
                        std::vector<std::shared_ptr<MatchChain>> made;
                        onBoard.tryGetMatchChainWithSwap(swap, made);
                        ASSERT_TRUE(trial.tryChains(swap)) << "seed " << seed;
                        const std::vector<SwapTrialBoard::Chain> found(trial.begin(), trial.end());
                        ASSERT_EQ(found.size(), made.size()) << "seed " << seed << " cell " << c << "," << r;
                        for (std::size_t i = 0; i < found.size(); ++i) {
                            EXPECT_EQ(found[i].effect, made[i]->CreateEffectType);
                            EXPECT_EQ(found[i].type, made[i]->ChainPiecesType);
                            EXPECT_EQ(found[i].cells, made[i]->getPiecesPosList());
                        }
                        chainsCompared += found.size();
                    }
                }
            }
        }
    }
    EXPECT_GT(chainsCompared, 500u);
}

TEST_F(SwapTrialBoardTest, ABoardWithAPieceOutsideTheCellItNamesLeavesEverySwapToTheBoard) {
    board(std::vector<std::string>(9, "ABCDABCDA"));
    SwapTipsControl onBoard(pool, control.get());
    SwapTrialBoard trial(*pool, *control, onBoard.checkSquareMatchOffsetList);
    // The trial writes only the swap's two cells; a piece that lies in one cell and names another
    // would be seen in two places.
    at(4, 4)->Column = 5;
    trial.read();
    MatchSwap swap(at(1, 1), at(2, 1), 1, 1, 2, 1);
    EXPECT_FALSE(trial.tryChains(swap));
    EXPECT_EQ(trial.begin(), trial.end());
}
