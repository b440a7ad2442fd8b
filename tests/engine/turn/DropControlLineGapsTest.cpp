// The flow lines' gaps as the drop walks read them: after every kind of change to the piece grid
// they are exactly the line cells that hold no piece, on lines that share cells and on a line
// longer than one word of bits.

#include <string>
#include <vector>

#include "engine/turn/DropControlLineGaps.h"
#include "engine/turn/TurnTestSupport.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

class LineGapsTest : public TurnTest {
protected:
    // Each line's gaps as the index gives them, after an update.
    std::vector<std::string> indexed() {
        const auto& lineCells = pool->flowLineCells();
        gaps.update(*pool, lineCells);
        std::vector<std::string> out;
        for (std::size_t l = 0; l < lineCells.gridIndexes.size(); ++l) {
            std::string line;
            const std::size_t size = lineCells.gridIndexes[l].size();
            for (std::size_t k = gaps.nextGap(l, 0); k < size; k = gaps.nextGap(l, k + 1)) line += std::to_string(k) + " ";
            out.push_back(line);
        }
        return out;
    }
    // The same read cell by cell from the grid.
    std::vector<std::string> scanned() const {
        std::vector<std::string> out;
        for (const auto& cells : pool->totalMoveLineList) {
            std::string line;
            for (std::size_t k = 0; k < cells.size(); ++k)
                if (!pool->piecesInCell(cells[k].column, cells[k].row)) line += std::to_string(k) + " ";
            out.push_back(line);
        }
        return out;
    }

    DropControlLineGaps gaps;
};

}  // namespace

TEST_F(LineGapsTest, AreTheCellsWithoutAPieceAfterEveryKindOfGridChange) {
    // The top corners flow into the middle column, so its cells lie on three lines.
    board({"ABC", "DEF", "ABC", "DEF"});
    pool->_tiles(0, 3)->TileDirection = CoordinateInt(1, 0);
    pool->_tiles(2, 3)->TileDirection = CoordinateInt(-1, 0);
    pool->setTotalMoveLine();
    ASSERT_EQ(indexed(), scanned());

    const auto check = [&](const char* what) { EXPECT_EQ(indexed(), scanned()) << what; };
    pool->deletePieces(at(1, 1));
    check("a piece on a shared cell deleted");
    pool->performSwap(at(1, 2), CoordinateInt(1, 1));
    check("a piece moved into a gap");
    place(1, 2, PiecesType_B);
    pool->deletePieces(at(0, 3));
    pool->deletePieces(at(2, 0));
    check("pieces created and deleted on several lines");
    for (int i = 0; i < 40; ++i) {
        pool->deletePieces(at(2, 2));
        place(2, 2, PiecesType_A);
    }
    pool->deletePieces(at(2, 2));
    check("more writes than the grid's log holds");
    pool->_tiles(1, 3)->TileDirection = CoordinateInt(1, 0);
    pool->setTotalMoveLine();
    check("the lines made again");
    pool->_chessBoard.create(3, 4);
    check("the grid made again");
}

TEST_F(LineGapsTest, ALineLongerThanAWordOfBitsHasItsGapsInEveryWord) {
    std::vector<std::string> rows(70, "A");
    board(rows);
    pool->setTotalMoveLine();
    ASSERT_EQ(pool->totalMoveLineList.size(), 1u);
    EXPECT_EQ(indexed(), std::vector<std::string>{""});
    for (const int32_t row : {0, 3, 63, 64, 69}) pool->deletePieces(at(0, row));
    EXPECT_EQ(indexed(), std::vector<std::string>{"0 3 63 64 69 "});
    place(0, 64, PiecesType_A);
    EXPECT_EQ(indexed(), scanned());
}
