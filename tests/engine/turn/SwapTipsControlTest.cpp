// The swap hint's ranking on fixed boards, and the walk of the flow-line hint.

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/MatchChain.h"
#include "engine/turn/MatchSwap.h"
#include "engine/turn/MoveLineTipsControl.h"
#include "engine/turn/SwapTipsControl.h"
#include "engine/turn/FillerBoard.h"
#include "engine/turn/TurnTestSupport.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

// Collects the pointers column by column over the pool's full size, with null where a cell holds
// no piece. Comparing two snapshots therefore checks the identity of the piece in each cell, not
// merely its colour.
std::vector<std::shared_ptr<Pieces>> gridSnapshot(const MatchDataPool& pool) {
    std::vector<std::shared_ptr<Pieces>> grid;
    for (int32_t c = 0; c < MatchDataPool::TotalNumColumns; ++c)
        for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r) grid.push_back(pool.getPiecesWithPos(c, r));
    return grid;
}

// Complements the snapshot: a swap could be undone in the grid while a piece still names the other
// cell, and comparing pointers would not show it.
bool piecesKnowTheirCells(const MatchDataPool& pool) {
    for (int32_t c = 0; c < MatchDataPool::TotalNumColumns; ++c)
        for (int32_t r = 0; r < MatchDataPool::TotalNumRows; ++r) {
            const auto p = pool.getPiecesWithPos(c, r);
            if (p && (p->Column != c || p->Row != r)) return false;
        }
    return true;
}

class SwapTipsTest : public TurnTest {
protected:
    // Builds the board, finds its moves and asks for a hint; the hint's message.
    std::shared_ptr<MsgSwapTipsInfo> hintOn(const std::vector<std::string>& rows, int32_t matchSquare) {
        // The square setting has to be in place before the moves are looked for, since it decides
        // which chains count.
        MatchConfig::Cof_MatchSquare = matchSquare;
        board(withFiller(rows));
        return hint();
    }
    // Finds the moves afresh, but keeps the hint control and with it a recorded hint. A test that
    // changes the board must call clearDataIntoMatch first, or it gets the old hint back.
    std::shared_ptr<MsgSwapTipsInfo> hint() {
        if (!tips) tips = std::make_unique<SwapTipsControl>(pool, control.get());
        control->detectPossibleSwaps();
        return askAgain();
    }
    // Asks without looking for moves again. Anything other than exactly one message gives null, so
    // a hint posted twice fails a test that expects one.
    std::shared_ptr<MsgSwapTipsInfo> askAgain() {
        MsgRecorder recorder;
        tips->handleMatchChainTips();
        const auto posted = recorder.all<MsgSwapTipsInfo>(Msg_SwapTipsInfo);
        return posted.size() == 1 ? posted.front() : nullptr;
    }
    // Reads the cells from the pieces themselves, so it gives the cells before the move only if
    // the trial swaps have been undone. A move with one piece, such as a tap, has (-1, -1) as its
    // second cell.
    static std::pair<CoordinateInt, CoordinateInt> cellsOf(const MatchSwap& swap) {
        return {CoordinateInt(swap.PiecesA->Column, swap.PiecesA->Row),
                swap.PiecesB ? CoordinateInt(swap.PiecesB->Column, swap.PiecesB->Row) : CoordinateInt(-1, -1)};
    }
    void TearDown() override {
        // The hint control was given the match control as a raw pointer, so it goes before the
        // base class tears the fixture down.
        tips.reset();
        TurnTest::TearDown();
    }

    std::unique_ptr<SwapTipsControl> tips;
};

struct HintCase {
    const char* name;
    int32_t matchSquare;
    std::vector<std::string> rows;
    // The order counts: from is the cell of the swap's first piece, and the same two cells the
    // other way round would not compare equal.
    CoordinateInt from, to;
    PiecesEffectType created;
    // The size of the whole chain, not just of the shape that makes the special. The square case
    // has five: four in the square and (1, 3), which extends its left column to a line of three.
    std::size_t chainPieces;
};

class HintRankingTest : public SwapTipsTest, public ::testing::WithParamInterface<HintCase> {};

}  // namespace

TEST_P(HintRankingTest, ShowsTheMoveWhoseChainMakesTheBestSpecial) {
    const HintCase& c = GetParam();
    MatchConfig::Cof_MatchSquare = c.matchSquare;
    board(withFiller(c.rows));
    const auto before = gridSnapshot(*pool);
    const auto msg = hint();
    ASSERT_TRUE(msg);
    ASSERT_TRUE(msg->matchSwap);
    ASSERT_TRUE(msg->matchChain);
    EXPECT_EQ(cellsOf(*msg->matchSwap), std::make_pair(c.from, c.to));
    EXPECT_EQ(msg->matchChain->CreateEffectType, c.created);
    EXPECT_EQ(msg->matchChain->getPiecesList().size(), c.chainPieces);
    // The simulated swaps are undone.
    EXPECT_EQ(gridSnapshot(*pool), before);
    EXPECT_TRUE(piecesKnowTheirCells(*pool));
}

// The last string of each case is row 0, and the dashes are filler. In FourAcross the A at (2, 1)
// moves up to (2, 2) and closes the gap in "AA-A", which gives columns 0 to 3 of row 2 and so a
// chain of four.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HintRankingTest,
    ::testing::Values(
        // A line of four across makes a vertical line special.
        HintCase{"FourAcross", 1, {"------", "------", "------", "AA-A--", "--A---", "------"}, {2, 1}, {2, 2},
                 PiecesEffect_Vertical, 4},
        HintCase{"FourUp", 1, {"------", "------", "-A----", "A-----", "-A----", "-A----"}, {0, 2}, {1, 2},
                 PiecesEffect_Horizontal, 4},
        // The L beats the line of four that another move of the same pieces makes.
        HintCase{"CornerOfTwoLines", 1, {"------", "------", "--A---", "--A---", "AA----", "--A---"}, {2, 0}, {2, 1},
                 PiecesEffect_Bomb, 5},
        HintCase{"FiveAcross", 1, {"------", "------", "------", "AA-AA-", "--A---", "------"}, {2, 1}, {2, 2},
                 PiecesEffect_Color, 5},
        // The square wins over the line of three through the same piece.
        HintCase{"SquareBesideALine", 2, {"------", "------", "-A----", "-AA---", "A-A---", "------"}, {0, 1}, {1, 1},
                 PiecesEffect_Fish, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwapTipsTest, WithoutChainsTwoSpecialsComeBeforeAColourBombAndThatBeforeATap) {
    MatchConfig::Cof_EffectWithColor = 2;
    board(withFiller({"------", "------", "------", "------", "------", "------"}));
    // Four specials offer three kinds of move at once: the neighbours (2, 2) and (3, 2) as a pair,
    // the colour bomb at (0, 0), and taps on single specials.
    at(4, 4)->changePiecesEffect(PiecesEffect_Bomb);
    at(0, 0)->changePiecesEffect(PiecesEffect_Color);
    at(2, 2)->changePiecesEffect(PiecesEffect_Vertical);
    at(3, 2)->changePiecesEffect(PiecesEffect_Horizontal);
    auto msg = hint();
    ASSERT_TRUE(msg && msg->matchSwap);
    // A pair of specials needs no line, so the hint carries the swap alone.
    EXPECT_FALSE(msg->matchChain);
    EXPECT_EQ(cellsOf(*msg->matchSwap), std::make_pair(CoordinateInt(2, 2), CoordinateInt(3, 2)));
    // The possible-move list itself is put in rank order.
    EXPECT_EQ(control->possibleSwaps.front(), msg->matchSwap);

    // Without its neighbour the vertical special no longer forms a pair, which leaves the colour
    // bomb as the best move.
    at(3, 2)->changePiecesEffect(PiecesEffect_None);
    // Drops the recorded hint; otherwise the next request would repeat the pair that no longer
    // exists.
    tips->clearDataIntoMatch();
    msg = hint();
    ASSERT_TRUE(msg && msg->matchSwap);
    EXPECT_TRUE(msg->matchSwap->isContainColorPieces());
    EXPECT_EQ(cellsOf(*msg->matchSwap).first, CoordinateInt(0, 0));

    // With the colour bomb gone too, only the lone specials at (2, 2) and (4, 4) are left, and
    // these can be tapped.
    at(0, 0)->changePiecesEffect(PiecesEffect_None);
    at(0, 0)->PiecesType = PiecesType_C;
    tips->clearDataIntoMatch();
    msg = hint();
    ASSERT_TRUE(msg && msg->matchSwap);
    EXPECT_TRUE(msg->matchSwap->clickMatch);
}

TEST_F(SwapTipsTest, TwoSpecialsBeatAPlainLineButNotAChainThatMakesASpecial) {
    MatchConfig::Cof_MatchSquare = 1;
    // The A at (2, 0) can move up to (2, 1) and complete a line of three in row 1, a chain that
    // makes no special.
    board(withFiller({"------", "------", "------", "------", "AA----", "--A---"}));
    at(4, 4)->changePiecesEffect(PiecesEffect_Bomb);
    at(5, 4)->changePiecesEffect(PiecesEffect_Fish);
    auto msg = hint();
    ASSERT_TRUE(msg && msg->matchSwap);
    EXPECT_FALSE(msg->matchChain);
    EXPECT_EQ(cellsOf(*msg->matchSwap), std::make_pair(CoordinateInt(4, 4), CoordinateInt(5, 4)));

    // One more A turns the plain line into a line of four.
    at(3, 1)->PiecesType = PiecesType_A;
    tips->clearDataIntoMatch();
    msg = hint();
    // The same move now fills columns 0 to 3 of row 1, and the chain that makes a special ranks
    // above the pair.
    ASSERT_TRUE(msg && msg->matchChain);
    EXPECT_EQ(msg->matchChain->CreateEffectType, PiecesEffect_Vertical);
}

TEST_F(SwapTipsTest, ARepeatedRequestPostsTheSameHintUntilTheBoardChanges) {
    auto first = hintOn({"-----", "-----", "AA-B-", "--A--", "-----"}, 1);
    ASSERT_TRUE(first && first->matchChain);
    // The record is kept even if the board moves on in between.
    at(4, 2)->PiecesType = PiecesType_A;
    at(4, 1)->PiecesType = PiecesType_A;
    // The moves are not looked for again here, and the very same swap and chain objects must come
    // back, not equal copies.
    auto again = askAgain();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->matchSwap, first->matchSwap);
    EXPECT_EQ(again->matchChain, first->matchChain);

    tips->clearDataIntoMatch();
    EXPECT_FALSE(tips->recordMatchSwap);
    const auto recomputed = hint();
    ASSERT_TRUE(recomputed && recomputed->matchChain);
    // The first message still holds the old chain, so its address cannot be reused and different
    // pointers do mean a newly built chain.
    EXPECT_NE(recomputed->matchChain, first->matchChain);
}

TEST_F(SwapTipsTest, ABoardWithoutMovesPostsNothing) {
    // Filler alone offers no move even with squares switched on, which is why the other boards can
    // rely on it not to add moves of its own.
    const auto msg = hintOn({"----", "----", "----", "----"}, 2);
    EXPECT_FALSE(msg);
    EXPECT_FALSE(tips->recordMatchSwap);
}

// ---------------------------------------------------------------- flow-line hint

namespace {

struct ShownCell {
    int frame;
    CoordinateInt cell;
    bool withPieces;
};

class MoveLineTipsTest : public TurnTest {
protected:
    // The callback holds the frame counter by reference, so each shown cell is stored with the
    // number of the update that posted it, counted from 1. The cast is valid only because other
    // message types have returned before it.
    std::vector<ShownCell> run(int frameCount, float dTime) {
        std::vector<ShownCell> shown;
        int frame = 0;
        MsgRecorder recorder;
        recorder.onMessage = [&](MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) {
            if (type != Msg_MoveLineTipsInfo) return;
            const auto info = std::static_pointer_cast<MsgMoveLineTipsInfo>(msg);
            shown.push_back({frame, CoordinateInt(info->matchTile->Column, info->matchTile->Row), info->pieces != nullptr});
        };
        for (frame = 1; frame <= frameCount; ++frame) tipsControl->update(dTime);
        return shown;
    }
    // Directions must be set before buildLines, which works the lines out from them.
    void flow(int32_t column, int32_t row, CoordinateInt direction) { pool->_tiles(column, row)->TileDirection = direction; }
    void buildLines() {
        pool->setTotalMoveLine();
        tipsControl = std::make_unique<MoveLineTipsControl>(pool);
    }
    void TearDown() override {
        tipsControl.reset();
        // The configuration outlives the test, so the value saved when the fixture was constructed
        // is put back for the tests that follow.
        MatchConfig::Cof_MoveLineTipsGapTime = gap;
        TurnTest::TearDown();
    }

    std::unique_ptr<MoveLineTipsControl> tipsControl;
    float gap = MatchConfig::Cof_MoveLineTipsGapTime;
};

}  // namespace

TEST_F(MoveLineTipsTest, WalksEachLineFromItsStartOneCellPerStep) {
    // Row 0 flows right into (4, 0); column 2 of row 1 feeds it from above; (4, 1) flows off
    // the board on its own, a line of one cell.
    board(withFiller({"##-#-", "-----"}));
    for (int32_t c = 0; c < 4; ++c) flow(c, 0, MatchDefine::CoorDirection_Right);
    flow(4, 1, MatchDefine::CoorDirection_Top);
    buildLines();
    // A piece already in a match, to check that its cell is still shown but without the piece.
    at(1, 0)->MatchState = MatchState_Matching;
    ASSERT_TRUE(tipsControl->getNeedMoveLineTips());
    ASSERT_TRUE(tipsControl->startMoveLineTips());
    // A walk in progress is not restarted; the second request is refused.
    EXPECT_FALSE(tipsControl->startMoveLineTips());
    // Steps 0.048 s apart at 0.03 s frames: frames 1, 2, 4, 5 and 7.
    const auto shown = run(10, 0.03f);
    // (frame, column, row); within a frame the order of the lines is not the point.
    std::vector<std::array<int, 3>> steps;
    for (const auto& s : shown) steps.push_back({s.frame, s.cell.column, s.cell.row});
    std::sort(steps.begin(), steps.end());
    // Steps fall due at 0, 0.048, 0.096, 0.144 and 0.192 s, and each shows in the first frame that
    // reaches it: 0.096 s is passed at 0.12 s, frame 4. The feeding line shows (2, 1) but not (2,
    // 0) again, and the line of one cell at (4, 1) does not appear.
    const std::vector<std::array<int, 3>> expected{{1, 0, 0}, {1, 2, 1}, {2, 1, 0}, {4, 2, 0}, {5, 3, 0}, {7, 4, 0}};
    EXPECT_EQ(steps, expected);
    // A piece that is being matched is not shown with its cell.
    for (const auto& s : shown) EXPECT_EQ(s.withPieces, !(s.cell == CoordinateInt(1, 0)));
    // Ten frames cover the whole walk, and the control is back in its waiting state, from which a
    // new start is accepted.
    EXPECT_EQ(tipsControl->moveLineTipsStatus, tipsControl->MoveLineTipsStatus_Wait);
    // A second run shows the cells again.
    ASSERT_TRUE(tipsControl->startMoveLineTips());
    EXPECT_EQ(run(10, 0.03f).size(), shown.size());
}

TEST_F(MoveLineTipsTest, ABoardThatFlowsDownNeedsNoHint) {
    board(withFiller({"---", "---"}));
    buildLines();
    MsgRecorder recorder;
    EXPECT_FALSE(tipsControl->getNeedMoveLineTips());
    EXPECT_FALSE(tipsControl->startMoveLineTips());
    // Even a full second of updates posts nothing, since the refused start left no walk behind.
    tipsControl->update(1.0f);
    EXPECT_EQ(recorder.count(Msg_MoveLineTipsInfo), 0);
}
