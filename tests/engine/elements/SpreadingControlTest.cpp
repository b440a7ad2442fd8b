// Chocolate, marshmallow and lamps growing between moves.

#include "engine/elements/kinds/ItemChocolate.h"
#include "engine/elements/kinds/ItemLamp.h"
#include "engine/elements/kinds/ItemWhiteChoc.h"
#include "engine/elements/controls/ChocolateControl.h"
#include "engine/elements/controls/LampControl.h"
#include "engine/elements/controls/MarshmallowControl.h"
#include "engine/elements/ControlTestSupport.h"

namespace MatchThree::test {
namespace {

// Drives the chocolate, marshmallow and lamp controls by hand. Most tests follow a turn:
// happenConsumeStep reports a used step, update advances time, handleComplete is false while work
// is running, and afterHandleComplete makes the turn-end check, returning true when it started
// something; the others call a single growth directly. A test lays out a board, adds elements to
// the shared pool, builds the control on it, then reads the outcome from the pool and from the
// messages in recorder. Boards are written top row first, so row 0 is the last string; a dot is an
// empty cell, # one without a tile.
class SpreadingTest : public ControlTest {
protected:
    // Lets every growth animation run out.
    template <typename Control>
    void settle(Control& control) {
        // Completion is asked before each frame, so a finished control leaves the loop early. The
        // cap of 60 frames at 1/30 s is two seconds of game time and keeps a control that never
        // completes from hanging the run.
        for (int i = 0; i < 60 && !control.handleComplete(); ++i) control.update(1.0f / 30.0f);
        // Runs whichever way the loop ended, so even a control that was complete on entry gets one
        // update.
        control.update(1.0f / 30.0f);
    }
};

TEST_F(SpreadingTest, BlackChocolateSpreadsOnceAtTheEndOfATurnThatUsedAStep) {
    board({"ABCD",
           "BCDA",
           ".DAB"});
    // The corner chocolate has two neighbours to cover, B at (0, 1) and D at (1, 0). Either may be
    // chosen, so the test takes the cell from the message instead of fixing it.
    element(Ele_Chocolate, 0, 0);
    ChocolateControl control(pool);

    EXPECT_FALSE(control.afterHandleComplete()) << "no step was used";
    control.happenConsumeStep();
    ASSERT_TRUE(control.afterHandleComplete());
    ASSERT_EQ(recorder.count(Msg_ChocolateSpread), 1);
    const auto spread = recorder.all<MsgChocolateSpread>(Msg_ChocolateSpread).front();
    const auto grown = spread->newChocolate;
    EXPECT_EQ(pool->getElementCount(Ele_Chocolate), 2);
    EXPECT_EQ(spread->sourceItem->ElementType(), Ele_Chocolate);
    EXPECT_EQ(at(grown->Column, grown->Row), nullptr) << "the covered piece is gone";

    // The new chocolate is immune and holds the turn while it grows.
    EXPECT_TRUE(grown->isBeMatchLocked());
    EXPECT_FALSE(control.handleComplete());
    settle(control);
    EXPECT_FALSE(grown->isBeMatchLocked());
    EXPECT_FALSE(std::static_pointer_cast<ItemChocolate>(grown)->IsGrowing);
    // The first spread used up the step, so a second check without a new step must find nothing to
    // do.
    EXPECT_FALSE(control.afterHandleComplete()) << "the next pass of the same turn spreads nothing";
    EXPECT_EQ(recorder.count(Msg_ChocolateSpread), 1);
}

TEST_F(SpreadingTest, ASecondStepSpreadsAtOnceAndAgainAtTheTurnEnd) {
    board({"ABCD",
           "BCDA",
           ".DAB"});
    element(Ele_Chocolate, 0, 0);
    ChocolateControl control(pool);
    // No turn end lies between the two steps: one spread is owed at once and is made by update,
    // the other waits for afterHandleComplete, giving 1 + 1 = 2 messages.
    control.happenConsumeStep();
    control.happenConsumeStep();
    EXPECT_FALSE(control.handleComplete()) << "the second step flags a spread";
    control.update(1.0f / 60.0f);
    EXPECT_EQ(recorder.count(Msg_ChocolateSpread), 1);
    settle(control);
    EXPECT_TRUE(control.afterHandleComplete());
    EXPECT_EQ(recorder.count(Msg_ChocolateSpread), 2);
}

TEST_F(SpreadingTest, AHitChocolateSkipsTheBlackSpreadButWhiteChocolateStillGrowsAndSpreads) {
    board({"ABCD",
           "BCDA",
           ".DA."});
    element(Ele_Chocolate, 0, 0);
    // The white chocolate sits in the opposite corner with plain pieces at (2, 0) and (3, 1), so
    // it has room to spread whatever the black one does.
    const auto white = element<ItemWhiteChoc>(Ele_WhiteChoc, 3, 0);
    pool->HadChocolateMatched = true;
    ChocolateControl control(pool);
    control.happenConsumeStep();
    ASSERT_TRUE(control.afterHandleComplete());

    EXPECT_EQ(pool->getElementCount(Ele_Chocolate), 1);
    EXPECT_FALSE(pool->HadChocolateMatched) << "the check consumes the flag";
    // A lone level-1 white chocolate grows to 2 and, in the same check, spreads.
    EXPECT_EQ(recorder.count(Msg_ChocolateGrow), 1);
    EXPECT_EQ(white->ItemLevel(), 2);
    ASSERT_EQ(recorder.count(Msg_ChocolateSpread), 1);
    const auto spread = recorder.all<MsgChocolateSpread>(Msg_ChocolateSpread).front();
    EXPECT_EQ(spread->sourceItem, white);
    EXPECT_EQ(spread->newChocolate->ElementType(), Ele_WhiteChoc);
    EXPECT_EQ(spread->newChocolate->ItemLevel(), 1);
}

TEST_F(SpreadingTest, ChocolateCoversASpecialOnlyWhenNoPlainPieceIsNextToIt) {
    board({".#",
           ".A"});
    // The chocolate at (0, 0) touches this special above and the plain A on its right; the missing
    // tile at (1, 1) keeps any other candidate out.
    place(0, 1, PiecesType_A, 0, PiecesEffect_Horizontal);
    element(Ele_Chocolate, 0, 0);
    ChocolateControl control(pool);
    ASSERT_TRUE(control.tryBlackChocolateDiffusion());
    EXPECT_TRUE(holds(Ele_Chocolate, 1, 0));
    EXPECT_NE(at(0, 1), nullptr);
    // The chocolate now at (1, 0) borders no coverable cell, so the special above (0, 0) is the
    // one choice left.
    ASSERT_TRUE(control.tryBlackChocolateDiffusion());
    EXPECT_TRUE(holds(Ele_Chocolate, 0, 1)) << "then the special";
    EXPECT_FALSE(control.tryBlackChocolateDiffusion()) << "no coverable cell is left";
}

TEST_F(SpreadingTest, MarshmallowFallsBackToTheOtherGrowthWhenTheDrawnOneFindsNoCell) {
    // Above 50 the spread comes first; every neighbour of the lump holds a collectable, which no
    // lump spreads under, so a net grows over the lump's own piece.
    board({"#.#",
           ".A#"});
    place(1, 1, PiecesType_CollectA);
    place(0, 0, PiecesType_CollectA);
    element(Ele_Marshmallow_Lump, 1, 0);
    MarshmallowControl control(pool);
    // Seeding comes directly before the call, so that the draw it arranges is the one that picks
    // the growth.
    seedSoNextDraw(0, 99, [](int32_t draw) { return draw > 50; });
    ASSERT_TRUE(control.tryCreateMarshmallow());
    EXPECT_EQ(recorder.count(Msg_MarshmallowGrow), 1);
    EXPECT_TRUE(holds(Ele_Marshmallow_Net, 1, 0));

    // At 50 or below the net comes first; the lump lies under a collectable, so it spreads instead.
    board({"#B#",
           "..#"});
    place(0, 0, PiecesType_CollectA);
    place(1, 0, PiecesType_CollectA);
    element(Ele_Marshmallow_Lump, 1, 0);
    MarshmallowControl second(pool);
    seedSoNextDraw(0, 99, [](int32_t draw) { return draw <= 50; });
    ASSERT_TRUE(second.tryCreateMarshmallow());
    // The recorder is not cleared between the halves: this 1 is still the net from the first half,
    // and the second adds a spread but no growth.
    EXPECT_EQ(recorder.count(Msg_MarshmallowGrow), 1);
    EXPECT_EQ(recorder.count(Msg_MarshmallowSpread), 1);
    EXPECT_TRUE(holds(Ele_Marshmallow_Lump, 1, 1));
    EXPECT_NE(at(1, 1), nullptr) << "the new lump lies under the piece";
}

TEST_F(SpreadingTest, AHitLampWaitsOneTurnEndBeforeItLightsUp) {
    board({"..",
           "AB"});
    const auto lamp = element<ItemLamp>(Ele_Lamp, 0, 1, 2);
    // A hit of 1 takes the lamp from level 2 to 1, which is what makes it a candidate for lighting
    // up again.
    ASSERT_TRUE(lamp->itemMatchDecreaseLevel(1, nullptr));
    ASSERT_EQ(lamp->ItemLevel(), 1);
    LampControl control(pool);

    control.happenConsumeStep();
    EXPECT_FALSE(control.afterHandleComplete()) << "the turn of the hit";
    control.happenConsumeStep();
    ASSERT_TRUE(control.afterHandleComplete());
    EXPECT_EQ(lamp->ItemLevel(), 2);
    EXPECT_EQ(recorder.count(Msg_LampAutoUpgrade), 1);
    // The level is already 2 here, but the turn stays held until the upgrade has run out.
    EXPECT_FALSE(control.handleComplete());
    settle(control);
    EXPECT_FALSE(lamp->isBeMatchLocked()) << "the lock taken for the upgrade is given back";
    // Given back once only: one more lock must hold (a count gone below zero would not).
    lamp->increaseBeMatchLock();
    EXPECT_TRUE(lamp->isBeMatchLocked()) << "the lock taken for the upgrade was given back more than once";
    lamp->decreaseBeMatchLock();
    control.happenConsumeStep();
    EXPECT_FALSE(control.afterHandleComplete()) << "level 2 is the top";
}

}  // namespace
}  // namespace MatchThree::test
