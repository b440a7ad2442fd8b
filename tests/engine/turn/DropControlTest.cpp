// Drop model 1: per-step speeds, whole columns falling at once, diagonal slides (top right
// first, refused while the previous occupant is close), a new piece following the one below it,
// and the global drop lock freezing everything.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "TurnTestSupport.h"
#include "engine/turn/DropControl.h"

namespace MatchThree::test {
namespace {

// Passed to update as the elapsed time. The drop speeds checked below are distances per step, so
// the expected values hold for this step length.
constexpr float kFrame = 1.0f / 60.0f;

class DropControlTest : public TurnTest {
protected:
    // The first string is the top row, so in a board of n strings it is row n - 1. The board has
    // to be filled before the control is built on the pool and initialised. A further call
    // replaces the control, which lets the case loops start afresh.
    DropControl& dropModel(const std::vector<std::string>& rows) {
        board(rows);
        drop = std::make_unique<DropControl>(pool);
        drop->initData();
        return *drop;
    }
    void TearDown() override {
        // The control was built on the base fixture's pool, so it is released before the base is
        // torn down.
        drop.reset();
        TurnTest::TearDown();
    }

    std::unique_ptr<DropControl> drop;
};

TEST_F(DropControlTest, AFallAcceleratesPerSecondAndHoldsAtTheTopSpeedPerStep) {
    // Thirteen empty cells under the piece keep it falling through all the measured steps.
    std::vector<std::string> rows(14, ".");
    rows.front() = "A";
    dropModel(rows);
    const auto pieces = at(0, 13);
    drop->update(kFrame);  // the fall starts
    ASSERT_EQ(pieces->DropState, DropState_Dropping);
    EXPECT_FLOAT_EQ(pieces->SpeedY, -MatchConfig::Cof_VerticalDropSpeedStart);
    std::vector<float> moves;
    for (int step = 0; step < 30; ++step) {
        const float y = pieces->CurrentPos.y;
        drop->update(kFrame);
        moves.push_back(y - pieces->CurrentPos.y);
    }
    // The starting step only sets the speed; each later one adds 0.284 / 60, about 0.00473, before
    // moving. Step 27 thus covers 0.049 + 27 * 0.00473 = 0.1768, still below the limit, while step
    // 28 would reach 0.1815 and is held at 0.1775.
    EXPECT_NEAR(moves[0], 0.049f + 0.284f / 60.0f, 1e-5f);
    EXPECT_LT(moves[26], 0.1775f - 1e-4f);
    EXPECT_NEAR(moves[27], 0.1775f, 1e-5f);
    EXPECT_NEAR(moves[29], 0.1775f, 1e-5f);
}

// The grid runs ahead of the picture: in the starting step every piece already belongs to the cell
// below, while its CurrentPos is unchanged and catches up in later steps. Drop model 2 differs, as
// there only the piece right above the gap starts at first.
TEST_F(DropControlTest, AColumnAboveAGapStartsFallingInOneStep) {
    dropModel({"A", "B", "C", "D", "E", "."});
    std::vector<std::shared_ptr<Pieces>> column;
    std::vector<float> heights;
    for (int32_t row = 1; row <= 5; ++row) {
        column.push_back(at(0, row));
        heights.push_back(at(0, row)->CurrentPos.y);
    }
    drop->update(kFrame);
    for (std::size_t i = 0; i < column.size(); ++i) {
        EXPECT_EQ(column[i]->DropState, DropState_Dropping);
        EXPECT_EQ(column[i]->Row, static_cast<int32_t>(i));  // one row down in the grid
        EXPECT_FLOAT_EQ(column[i]->CurrentPos.y, heights[i]);  // from its own position
    }
    EXPECT_FALSE(drop->handleComplete());
}

TEST_F(DropControlTest, ASlideUnderABlockedCellTakesTheTopRightPieceFirst) {
    // The gap is (1, 2), and the blocked cell (1, 3) above it can feed nothing. Both upper corners
    // could slide in; the right one wins, and its DropType names the direction it moves, to the
    // left.
    dropModel({"A#B", "C.D", "EFA", "BCD"});
    const auto topRight = at(2, 3);
    const auto topLeft = at(0, 3);
    drop->update(kFrame);
    EXPECT_EQ(at(1, 2), topRight);
    EXPECT_EQ(topRight->DropType, DropType_SlantLeft);
    EXPECT_EQ(at(0, 3), topLeft);
}

TEST_F(DropControlTest, ASlideWaitsWhileThePreviousOccupantIsClose) {
    struct Case {
        float belowCentre;
        bool slides;
    };
    // The two distances lie on either side of the limit: 0.05 below the centre still blocks the
    // slide, 0.3 lets it happen.
    for (const auto& c : std::vector<Case>{{0.05f, false}, {0.3f, true}}) {
        SCOPED_TRACE(c.belowCentre);
        dropModel({"A#B", "C.D", "E.A", "BCD"});
        // The piece that just left (1, 2) straight down is still near that cell's centre.
        const auto leaving = place(1, 1, PiecesType_F);
        leaving->DropType = DropType_Vertical;
        leaving->CurrentPos.y = pool->pointForColumnRow(1, 2).y - c.belowCentre;
        const auto topRight = at(2, 3);
        // Calling the check directly instead of update lets no time pass, so the distance set
        // above is the one that is judged.
        drop->checkPiecesDrop();
        EXPECT_EQ(at(1, 2) == topRight, c.slides);
    }
}

// Taking over the speed and sitting exactly one tile height higher keeps a new piece from running
// into the falling one or drifting away from it. The speed of -0.12 differs from the starting
// speed, so the two outcomes can be told apart. In row 1 the piece below is ignored.
TEST_F(DropControlTest, ANewPieceFollowsTheFallingPieceBelowFromRowTwoOn) {
    struct Case {
        int32_t row;
        bool follows;
    };
    for (const auto& c : std::vector<Case>{{5, true}, {1, false}}) {
        SCOPED_TRACE(c.row);
        dropModel({".", ".", ".", ".", ".", ".", "."});
        const auto below = place(0, c.row - 1, PiecesType_A);
        below->DropState = DropState_Dropping;
        below->DropType = DropType_Vertical;
        below->SpeedY = -0.12f;
        const auto created = place(0, c.row, PiecesType_B);
        drop->piecesIntoDropping(created, DropType_Vertical, false, true);
        if (c.follows) {
            EXPECT_FLOAT_EQ(created->SpeedY, -0.12f);
            EXPECT_FLOAT_EQ(created->CurrentPos.y, below->CurrentPos.y + MatchConfig::Cof_TileHeight);
        } else {
            EXPECT_FLOAT_EQ(created->SpeedY, -MatchConfig::Cof_VerticalDropSpeedStart);
        }
    }
}

// This model stops pieces in mid-fall while the lock is held, whereas drop model 2 lets moving
// pieces land and only holds back refills.
TEST_F(DropControlTest, TheGlobalDropLockFreezesMotionAndTheSettleWait) {
    dropModel({"A", ".", "."});
    const auto pieces = at(0, 2);
    drop->update(kFrame);
    drop->update(kFrame);
    const float y = pieces->CurrentPos.y;
    drop->moveOverWaitTime = 0.1f;
    pool->increaseGlobalDropLock();
    // Ten steps are about 0.167 s, more than the 0.1 s wait, so a wait that still counted down
    // would show.
    for (int i = 0; i < 10; ++i) drop->update(kFrame);
    EXPECT_FLOAT_EQ(pieces->CurrentPos.y, y);
    EXPECT_FLOAT_EQ(drop->moveOverWaitTime, 0.1f);
    EXPECT_FALSE(drop->handleComplete());
    pool->decreaseGlobalDropLock();
    // Two seconds are enough for the rest of the two-row fall and the settle wait; handleComplete
    // turns true only after both.
    for (int i = 0; i < 120; ++i) drop->update(kFrame);
    EXPECT_EQ(at(0, 0), pieces);
    EXPECT_EQ(pieces->DropState, DropState_None);
    EXPECT_TRUE(drop->handleComplete());
}

}  // namespace
}  // namespace MatchThree::test
