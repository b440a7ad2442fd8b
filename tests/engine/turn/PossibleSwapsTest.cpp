// The move search against its definition: a pair of neighbours qualifies when exchanging the two
// pieces in the grid gives either cell a line, or one of the squares beside the pair that hold one
// of its cells at a corner (left and right of a row pair, below and above a column pair).

#include <random>
#include <set>
#include <utility>

#include "engine/turn/MatchSwap.h"
#include "engine/turn/TurnTestSupport.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

using Pair = std::pair<CoordinateInt, CoordinateInt>;

struct PairOrder {
    bool operator()(const Pair& x, const Pair& y) const {
        const auto key = [](const Pair& p) { return std::tuple(p.first.column, p.first.row, p.second.column, p.second.row); };
        return key(x) < key(y);
    }
};

class PossibleSwapsTest : public TurnTest {
protected:
    // What exchanging the two pieces in the grid shows, asked with the board's own line test; the
    // squares, written out here: the 2x2 block with the cell at a corner and its other cells dc
    // columns and dr rows away, all of the corner piece's kind.
    bool exchangeMakesChain(const CoordinateInt& p, const CoordinateInt& q, bool rightPair) {
        std::swap(pool->_chessBoard(p.column, p.row), pool->_chessBoard(q.column, q.row));
        const auto block = [&](const CoordinateInt& corner, int32_t dc, int32_t dr) {
            const int32_t c2 = corner.column + dc;
            const int32_t r2 = corner.row + dr;
            const auto piece = at(corner.column, corner.row);
            if (c2 < 0 || c2 > 5 || r2 < 0 || r2 > 5 || !control->piecesCouldMatchByNormal(piece, false)) return false;
            return control->isCouldIntoChain(c2, corner.row, piece->PiecesType) && control->isCouldIntoChain(c2, r2, piece->PiecesType) &&
                   control->isCouldIntoChain(corner.column, r2, piece->PiecesType);
        };
        bool chain = control->hasChainAtColumnRow(q.column, q.row) || control->hasChainAtColumnRow(p.column, p.row);
        if (!chain && rightPair) chain = block(p, -1, -1) || block(p, -1, 1) || block(q, 1, -1) || block(q, 1, 1);
        if (!chain && !rightPair) chain = block(p, 1, -1) || block(p, -1, -1) || block(q, 1, 1) || block(q, -1, 1);
        std::swap(pool->_chessBoard(p.column, p.row), pool->_chessBoard(q.column, q.row));
        return chain;
    }
};

TEST_F(PossibleSwapsTest, EveryPairFoundAndOnlyThoseMakeALineOrASquareWhenExchanged) {
    MatchConfig::Cof_MatchSquare = 2;
    std::mt19937 random(7);
    const std::string cells = "AAABBBCCCD.#";
    int qualifyingPairs = 0;
    for (int boardIndex = 0; boardIndex < 150; ++boardIndex) {
        std::vector<std::string> rows(6, std::string(6, ' '));
        for (auto& row : rows)
            for (char& cell : row) cell = cells[random() % cells.size()];
        board(rows);
        control->detectPossibleSwaps();
        std::set<Pair, PairOrder> found;
        for (const auto& swap : control->getAllSwapEnableData())
            if (!swap->clickMatch) found.insert({swap->posA, swap->posB});

        std::set<Pair, PairOrder> expected;
        for (int32_t r = 0; r < 6; ++r) {
            for (int32_t c = 0; c < 6; ++c) {
                for (const bool rightPair : {true, false}) {
                    const CoordinateInt p(c, r);
                    const CoordinateInt q = rightPair ? CoordinateInt(c + 1, r) : CoordinateInt(c, r + 1);
                    if (q.column > 5 || q.row > 5) continue;
                    if (!pool->isPiecesCouldSwap(at(p.column, p.row)) || !pool->isPiecesCouldSwap(at(q.column, q.row))) continue;
                    if (exchangeMakesChain(p, q, rightPair)) expected.insert({p, q});
                }
            }
        }
        EXPECT_EQ(found, expected) << "board " << boardIndex;
        qualifyingPairs += static_cast<int>(expected.size());
    }
    EXPECT_GT(qualifyingPairs, 150);
}

}  // namespace
