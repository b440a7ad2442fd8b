/*
 * These tests check how the pool works out the paths along which pieces fall. A board is described
 * by tile directions, portals and road ends, built into a pool, and its lines are then compared as
 * text. Each line is listed against the flow, from the final cell where pieces come to rest up to
 * the cell where they enter. Where several cells feed one, the line branches, and each branch
 * repeats the shared part downstream. Later tests cover cycles, very large boards and answers that
 * must change when cells change.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PoolOfSize.h"
#include "engine/TestSupport.h"
#include "engine/elements/kinds/ItemRoadFinal.h"
#include "engine/elements/kinds/ItemTransmit.h"
#include "engine/foundation/LevelDataLoader.h"
#include "engine/foundation/MatchDataPool.h"

using namespace MatchThree;

namespace {

using Cells = std::vector<CoordinateInt>;
using Lines = std::vector<Cells>;

// Rows are counted from the bottom, so falling lowers the row number.
const CoordinateInt Down{0, -1};
const CoordinateInt Up{0, 1};
const CoordinateInt Right{1, 0};
const CoordinateInt Left{-1, 0};

struct Portal {
    CoordinateInt entrance;
    CoordinateInt exit;
};

// A board described by its size, the tiles that do not point down, portals and road ends.
struct Board {
    int32_t columns;
    int32_t rows;
    std::map<std::pair<int32_t, int32_t>, CoordinateInt> directions;
    std::vector<Portal> portals;
    Cells roadEnds;
};

std::shared_ptr<MatchDataPool> build(const Board& board) {
    auto pool = poolOfSize(board.columns, board.rows);
    for (const auto& [cell, direction] : board.directions)
        pool->_tiles(cell.first, cell.second)->TileDirection = direction;
    for (const Portal& portal : board.portals) {
        // Each end stores its own cell first and its partner's second, so the two are built with
        // the pairs swapped.
        auto in = std::make_shared<ItemTransmit>(portal.entrance.column, portal.entrance.row, portal.exit.column,
                                                 portal.exit.row, TransmitType_In);
        auto out = std::make_shared<ItemTransmit>(portal.exit.column, portal.exit.row, portal.entrance.column,
                                                  portal.entrance.row, TransmitType_Out);
        pool->addItemAtColumnRow(in, portal.entrance.column, portal.entrance.row);
        pool->addItemAtColumnRow(out, portal.exit.column, portal.exit.row);
        // The items are placed directly and not through element creation, so they are recorded
        // here by hand for the line search to find them.
        pool->recordElement(in);
        pool->recordElement(out);
    }
    for (const CoordinateInt& cell : board.roadEnds)
        pool->addItemAtColumnRow(std::make_shared<ItemRoadFinal>(cell.column, cell.row), cell.column, cell.row);
    // The lines are worked out from directions, portals and road ends, so this call has to come
    // after all three are in place.
    pool->setTotalMoveLine();
    return pool;
}

// Cells are compared as strings so that order counts and a failed check prints readable
// coordinates.
std::string text(const Cells& cells) {
    std::string out;
    for (const auto& c : cells) out += "(" + std::to_string(c.column) + "," + std::to_string(c.row) + ")";
    return out;
}

std::vector<std::string> text(const Lines& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(text(line));
    return out;
}

// The order of both lists is part of the expectation, as the comparison doesn't sort either one.
struct FlowCase {
    const char* name;
    Board board;
    Cells finals;
    Lines lines;
};

}  // namespace

TEST(FlowLines, FinalPositionsAndLinesOfExampleBoards) {
    // In the second board both bottom corners point at (1,0), so that single final cell has three
    // lines: through the cell above, the left corner and the right corner. Two cells facing each
    // other each become a final cell with a line of one. A road end at (0,1) is itself final and
    // splits its column in two. A portal entrance at (0,0) continues at the exit (2,1), so its
    // column joins the line ending at (2,0).
    const std::vector<FlowCase> cases = {
        {"3x3 all down", {3, 3, {}, {}, {}}, {{0, 0}, {1, 0}, {2, 0}},
         {{{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {1, 1}, {1, 2}}, {{2, 0}, {2, 1}, {2, 2}}}},
        {"bottom corners feed the middle", {3, 2, {{{0, 0}, Right}, {{2, 0}, Left}}, {}, {}}, {{1, 0}},
         {{{1, 0}, {1, 1}}, {{1, 0}, {0, 0}, {0, 1}}, {{1, 0}, {2, 0}, {2, 1}}}},
        {"one row flowing right", {3, 1, {{{0, 0}, Right}, {{1, 0}, Right}, {{2, 0}, Right}}, {}, {}}, {{2, 0}},
         {{{2, 0}, {1, 0}, {0, 0}}}},
        {"two cells pointing at each other", {2, 1, {{{0, 0}, Right}, {{1, 0}, Left}}, {}, {}}, {{0, 0}, {1, 0}},
         {{{0, 0}}, {{1, 0}}}},
        {"road end cuts a column", {1, 3, {}, {}, {{0, 1}}}, {{0, 0}, {0, 1}}, {{{0, 0}}, {{0, 1}, {0, 2}}}},
        {"portal from the bottom left into the right column", {3, 2, {}, {{{0, 0}, {2, 1}}}, {}}, {{1, 0}, {2, 0}},
         {{{1, 0}, {1, 1}}, {{2, 0}, {2, 1}, {0, 0}, {0, 1}}}},
        {"portal with a third row", {3, 3, {}, {{{0, 0}, {2, 1}}}, {}}, {{1, 0}, {2, 0}},
         {{{1, 0}, {1, 1}, {1, 2}}, {{2, 0}, {2, 1}, {0, 0}, {0, 1}, {0, 2}}, {{2, 0}, {2, 1}, {2, 2}}}},
    };
    for (const FlowCase& c : cases) {
        onFreshThread([&] {
            SCOPED_TRACE(c.name);
            const auto pool = build(c.board);
            EXPECT_EQ(text(pool->totalFinalPosList), text(c.finals));
            EXPECT_EQ(text(pool->totalMoveLineList), text(c.lines));
        });
    }
}

TEST(FlowLines, TilesKnowTheirLinesEndsAndStarts) {
    onFreshThread([] {
        const auto straight = build({3, 3, {}, {}, {}});
        for (int32_t column = 0; column < 3; ++column) {
            EXPECT_TRUE(straight->isEndPosInMoveLine(column, 0));
            EXPECT_FALSE(straight->isStartPosInMoveLine(column, 0));
            EXPECT_TRUE(straight->isStartPosInMoveLine(column, 2));
            for (int32_t row = 0; row < 3; ++row)
                EXPECT_EQ(straight->_tiles(column, row)->getBelongLineIndexList(), std::vector<int32_t>{column});
        }

        const auto feeding = build({3, 2, {{{0, 0}, Right}, {{2, 0}, Left}}, {}, {}});
        // The shared final cell belongs to all three lines, whose indexes follow the order of its
        // sources: above, left, right.
        EXPECT_EQ(feeding->_tiles(1, 0)->getBelongLineIndexList(), (std::vector<int32_t>{0, 1, 2}));
        Cells sources;
        feeding->findSourceColumnRow(1, 0, sources);
        EXPECT_EQ(text(sources), "(1,1)(0,0)(2,0)");
    });
}

TEST(FlowLines, RoadEndIsNeverASourceAndPortalEntranceIsNoFinalPosition) {
    onFreshThread([] {
        const auto pool = build({1, 3, {}, {}, {{0, 1}}});
        Cells sources;
        // The tile at (0,1) does point into (0,0), but its road end stops the flow there, so
        // nothing feeds the cell below.
        pool->findSourceColumnRow(0, 0, sources);
        EXPECT_TRUE(sources.empty());

        const auto portal = build({3, 3, {}, {{{0, 0}, {2, 1}}}, {}});
        // The exit is fed twice, with the portal entrance listed before the cell above it. The
        // result is exact although the vector is reused.
        portal->findSourceColumnRow(2, 1, sources);
        EXPECT_EQ(text(sources), "(0,0)(2,2)");
        // The entrance is on the bottom row and would be a final cell if the portal didn't carry
        // its pieces onward.
        EXPECT_FALSE(MatchDataPool::isContainCoordinate(portal->totalFinalPosList, CoordinateInt(0, 0)));
    });
}

TEST(FlowLines, NextCellFollowsTheTileThenThePortal) {
    onFreshThread([] {
        const auto pool = build({3, 3, {}, {{{0, 0}, {2, 1}}}, {}});
        int32_t column = -1, row = -1;
        // The tile at (0,0) points off the board, so the target can only come from the portal.
        ASSERT_TRUE(pool->findTargetColumnRow(0, 0, column, row));
        EXPECT_EQ(CoordinateInt(column, row), CoordinateInt(2, 1));
        ASSERT_TRUE(pool->findTargetColumnRow(1, 2, column, row));
        EXPECT_EQ(CoordinateInt(column, row), CoordinateInt(1, 1));
        EXPECT_FALSE(pool->findTargetColumnRow(1, 0, column, row));

        // A line end has no next cell even when its tile points on into a tiled cell.
        const auto cut = build({1, 3, {}, {}, {{0, 1}}});
        EXPECT_FALSE(cut->findTargetColumnRow(0, 1, column, row));

        // A hole sets the tile's direction to (0, 0). The cell then has no next cell, yet it isn't
        // the end of a line either, since it belongs to no flow.
        pool->createElementAtColumnRow(2, 2, Ele_Hole, 0);
        EXPECT_EQ(pool->getMoveDirection(2, 2), CoordinateInt(0, 0));
        EXPECT_FALSE(pool->findTargetColumnRow(2, 2, column, row));
        EXPECT_FALSE(pool->isEndPosInMoveLine(2, 2));
    });
}

TEST(FlowLines, StretchesUpstreamStopAtTheMatchZone) {
    onFreshThread([] {
        const auto pool = build({3, 3, {{{0, 0}, Right}, {{2, 0}, Left}}, {}, {}});
        Lines stretches;
        pool->findSourceMoveLine(1, 0, stretches);
        EXPECT_EQ(text(stretches), (std::vector<std::string>{"(1,0)(1,1)(1,2)", "(1,0)(0,0)(0,1)(0,2)",
                                                              "(1,0)(2,0)(2,1)(2,2)"}));

        // Lowering the zone's last row to 1 puts (0,2) outside, so the walk up from (0,1) stops
        // after its own cell.
        MatchDataPool::MZ_EndRow = 1;
        stretches.clear();
        pool->findSourceMoveLine(0, 1, stretches);
        EXPECT_EQ(text(stretches), std::vector<std::string>{"(0,1)"});
        pool->findSourceMoveLine(0, 2, stretches);  // appends; the given cell stays even outside the zone
        EXPECT_EQ(text(stretches), (std::vector<std::string>{"(0,1)", "(0,2)"}));
    });
}

// The exit sits upstream of its own entrance: the entrance feeds the exit through the portal and
// the exit feeds the entrance by its direction, so the source relation has a cycle.
TEST(FlowLines, LineGrowingEndsOnACyclicPortal) {
    onFreshThread([] {
        // Going upstream from (0,2) leads through the portal back to (0,1), which is already in
        // the line, so growth has to stop there or it would never end.
        const auto pool = build({1, 3, {}, {{{0, 1}, {0, 2}}}, {}});
        EXPECT_EQ(text(pool->totalMoveLineList), std::vector<std::string>{"(0,0)(0,1)(0,2)"});
        for (const Cells& line : pool->totalMoveLineList) {
            std::set<std::pair<int32_t, int32_t>> seen;
            // Inserting into the set reports false for a cell seen before, which catches any
            // repeat within one line.
            for (const auto& cell : line) EXPECT_TRUE(seen.insert({cell.column, cell.row}).second) << text(line);
        }
    });
}

namespace {

// A board four times the side of the largest level, as one serpentine: row 0 runs left into the final cell (0, 0), odd rows run
// right and turn down at the right edge, even rows run left and turn down at the left edge. With
// teeth, every other row pair keeps its cells pointing down into the row below instead, so each
// of them starts a line that repeats the whole trunk downstream of it.
Board serpentine(bool teeth) {
    constexpr int32_t side = 128;
    Board board{side, side, {}, {}, {}};
    for (int32_t row = 0; row < side; ++row) {
        // The tooth rows are 1, 5, 9 and so on up to 125, which makes 32 of them on this board.
        const bool tooth = teeth && row % 4 == 1;
        for (int32_t column = 0; column < side; ++column) {
            // Skipping the entry leaves the tile at its default, pointing down. The last column
            // needs no exception, as it turns down in either layout.
            if (tooth && column < side - 1) continue;
            if (row % 2 == 1)
                board.directions[{column, row}] = column == side - 1 ? Down : Right;
            else if (column > 0)
                board.directions[{column, row}] = Left;
        }
    }
    return board;
}

}  // namespace

TEST(FlowLines, OneLineThroughAHugeBoardIsBuiltWithoutDeepCalls) {
    onFreshThread([] {
        const auto pool = build(serpentine(false));
        ASSERT_EQ(pool->totalMoveLineList.size(), 1u);
        const Cells& line = pool->totalMoveLineList.front();
        // All 16384 cells form one path, so a search calling itself once per cell would go that
        // deep. Indexes 0 to 127 are row 0, which puts (127,1) at index 128. Row 127 runs right,
        // so its left cell is the far end.
        ASSERT_EQ(line.size(), 128u * 128u);
        EXPECT_TRUE(line.front().equal(0, 0));
        EXPECT_TRUE(line[128].equal(127, 1));
        EXPECT_TRUE(line.back().equal(0, 127));
    });
}

TEST(FlowLines, AFlowWhoseLinesRepeatTheTrunkPastTheCapIsRefused) {
    onFreshThread([] {
        // The exception is caught by hand because its key has to be checked as well as its type.
        try {
            // In each of the 32 tooth rows, columns 1 to 127 have no cell feeding them, so 4064
            // lines start there, each listing its whole way down to (0,0).
            build(serpentine(true));
            ADD_FAILURE() << "accepted";
        } catch (const LevelDataError& error) {
            EXPECT_EQ(error.key(), "element");
        }
    });
}

// The drop walks read kept answers: each must follow the change that alters it, mid-battle.
TEST(FlowLines, KeptSourcesAndLineStartsFollowRoadEndsAndCellMarks) {
    onFreshThread([] {
        const auto pool = build({1, 3, {}, {}, {}});
        EXPECT_EQ(text(pool->sourceCells(0, 0)), "(0,1)");
        // The test keeps this pointer because removal needs the very item that was added.
        const auto roadEnd = std::make_shared<ItemRoadFinal>(0, 1);
        pool->addItemAtColumnRow(roadEnd, 0, 1);
        EXPECT_TRUE(pool->sourceCells(0, 0).empty());
        // Taking the road end away must bring the source back, so a kept answer has to be renewed
        // on removal as well as on placing.
        pool->_items(0, 1)->removeItem(roadEnd);
        EXPECT_EQ(text(pool->sourceCells(0, 0)), "(0,1)");

        // The line (0,0)(0,1)(0,2) starts at its top cell; a hole made there ends it below.
        ASSERT_EQ(pool->flowLineCells().firstStart, std::vector<std::size_t>{2});
        pool->createElementAtColumnRow(0, 2, Ele_Hole, 1, 0, 0, 0, 0);
        EXPECT_TRUE(pool->sourceCells(0, 1).empty());
        // Index 3 is one past the line's three cells, which means that no start is left on it.
        EXPECT_EQ(pool->flowLineCells().firstStart, std::vector<std::size_t>{3});
    });
}
