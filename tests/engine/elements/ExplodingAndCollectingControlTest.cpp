// Jelly explosions, curtains and drills, magic boxes and rocket shells.

#include "engine/elements/kinds/ItemCurtain.h"
#include "engine/elements/kinds/ItemDrill.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemJellyBomb.h"
#include "engine/elements/kinds/ItemJellyCake.h"
#include "engine/elements/kinds/ItemMagicBox.h"
#include "engine/elements/kinds/ItemRocketShell.h"
#include "engine/elements/controls/DrillControl.h"
#include "engine/elements/controls/ItemCurtainControl.h"
#include "engine/elements/controls/JellyBombControl.h"
#include "engine/elements/controls/JellyCakeControl.h"
#include "engine/elements/controls/MagicBoxControl.h"
#include "engine/elements/controls/RocketShellControl.h"
#include "engine/elements/ElementTestSupport.h"
#include "engine/elements/ControlTestSupport.h"

namespace MatchThree::test {
namespace {

using ExplosionTest = ControlTest;

// Runs the same two ready bombs through both trigger modes. In turn-end mode the frame update
// starts nothing and each checkJellyBombTrigger call starts one bomb; in immediate mode a single
// update starts both. The checks after the branch hold for either path.
TEST_F(ExplosionTest, JellyBombsExplodeOneAtATimeAtTurnEndsAndAllAtOnceInImmediateMode) {
    for (const bool immediate : {false, true}) {
        // Declared inside the loop body, so the old value comes back at the end of each pass, and
        // also when a failed ASSERT leaves the test early.
        ScopedSetting<bool> mode(MatchConfig::Cof_JellyBombTriggerImmediately, immediate);
        board({"AAAA",
               "AAAA"});
        const auto first = element<ItemJellyBomb>(Ele_JellyBomb, 0, 1);
        const auto second = element<ItemJellyBomb>(Ele_JellyBomb, 2, 1);
        first->ItemLevel(0);
        second->ItemLevel(0);
        // The counts below are exact, so messages left from the setup or from the previous pass
        // must not be in them.
        recorder.clear();
        JellyBombControl control(pool);

        if (immediate) {
            control.update(1.0f / 60.0f);
            EXPECT_EQ(recorder.count(Msg_JellyBombBombStart), 2) << "every ready bomb in the same frame";
        } else {
            control.update(1.0f / 60.0f);
            EXPECT_EQ(recorder.count(Msg_JellyBombBombStart), 0) << "the frame update waits for the turn end";
            // A started bomb leaves the pool's element count at once, although its cells are still
            // Matching: two bombs become one after this call.
            ASSERT_TRUE(control.checkJellyBombTrigger());
            EXPECT_EQ(recorder.count(Msg_JellyBombBombStart), 1);
            EXPECT_EQ(pool->getElementCount(Ele_JellyBomb), 1) << "the second waits for the next check";
            ASSERT_TRUE(control.checkJellyBombTrigger());
        }
        // The front message belongs to the first bomb in both modes. It lists the reality apart
        // from the others, hence 3 linked cells for a four-cell bomb.
        const auto start = recorder.all<MsgJellyBombBombStart>(Msg_JellyBombBombStart).front();
        EXPECT_EQ(start->realityJellyBomb, first);
        EXPECT_EQ(start->otherJellyBombList.size(), 3u);
        EXPECT_EQ(first->MatchState, MatchState_Matching);
        EXPECT_FALSE(control.checkJellyBombTrigger());

        // Swaps stay refused until the last running explosion has ended.
        EXPECT_TRUE(pool->isGlobalSwapLocked());
        control.jellyBombBombOver(first);
        EXPECT_TRUE(pool->isGlobalSwapLocked());
        control.jellyBombBombOver(second);
        EXPECT_FALSE(pool->isGlobalSwapLocked());
        // The end callback names only the reality, yet all four cells must reach MatchOver.
        for (const auto& cell : second->getAllObject()) EXPECT_EQ(cell->MatchState, MatchState_MatchOver);
    }
}

TEST_F(ExplosionTest, AJellyCakeWaitsForEveryCellAndABombForItsRecovery) {
    board({"AAAA",
           "AAAA"});
    const auto cake = element<ItemJellyCake>(Ele_JellyCake, 0, 1);
    const auto cells = cake->getAllObject();
    // Cake cells keep their own levels, so each has to be lowered by itself; one cell left at 1 is
    // enough to hold back the whole cake.
    for (std::size_t i = 0; i < 3; ++i) cells[i]->ItemLevel(0);
    cells[3]->ItemLevel(1);
    JellyCakeControl cakes(pool);
    EXPECT_FALSE(cakes.checkJellyCakeTrigger());
    cells[3]->ItemLevel(0);
    EXPECT_TRUE(cakes.checkJellyCakeTrigger());

    const auto bomb = element<ItemJellyBomb>(Ele_JellyBomb, 2, 1);
    bomb->ItemLevel(0);
    // Recovery is set and cleared by hand, as no timer runs in this test. The level is 0 on both
    // checks, so only the recovery state can explain the different answers.
    bomb->MatchRecoverState = MatchRecover_Ing;
    JellyBombControl bombs(pool);
    EXPECT_FALSE(bombs.checkJellyBombTrigger());
    bomb->MatchRecoverState = MatchRecover_None;
    EXPECT_TRUE(bombs.checkJellyBombTrigger());
}

using CollectorTest = ControlTest;

TEST_F(CollectorTest, CurtainsOfOneColourFillInRecordOrderAndOpenByTimerOrCallback) {
    board({"AB",
           "AB"});
    // Both curtains want one piece of the same colour. This one is recorded first, so it must be
    // filled first.
    const auto first = addCurtain(*pool, 0, 1, PiecesType_A, 1);
    const auto second = addCurtain(*pool, 1, 1, PiecesType_A, 1);
    ItemCurtainControl control(pool);

    auto piece = place(0, 0, PiecesType_A);
    control.completePiecesCollect(piece);
    // CollectCount runs down to 0. One piece serves one curtain only: the first goes from 1 to 0
    // and the second keeps its 1.
    EXPECT_EQ(first->CollectCount, 0);
    EXPECT_EQ(second->CollectCount, 1);
    EXPECT_EQ(piece->CompleteElementCollectType, Ele_Curtain);
    EXPECT_EQ(piece->CompleteElementCollectID, first->ObjUUID());
    // The gift has the wanted colour and the second curtain still needs one piece, so only the
    // gift effect can be the reason it is refused.
    auto gift = place(1, 0, PiecesType_A, 0, PiecesEffect_Gift);
    control.completePiecesCollect(gift);
    EXPECT_EQ(second->CollectCount, 1) << "gift pieces are never counted";

    EXPECT_FALSE(control.handleComplete()) << "a full curtain holds the turn";
    control.update(0.1f);
    EXPECT_EQ(first->MatchState, MatchState_Matching);
    // The second curtain still needs a piece and is therefore not opening; only a curtain in
    // Matching may be ended by the callback.
    control.completeCurtainDestroy(second->ObjUUID());
    EXPECT_EQ(second->MatchState, MatchState_None) << "a curtain that is not opening ignores the callback";
    control.completeCurtainDestroy(first->ObjUUID());
    EXPECT_EQ(first->MatchState, MatchState_MatchOver);
    // The callback only marks the curtain MatchOver. The update that follows removes it and gives
    // the cell back, and the turn is released one update later still.
    EXPECT_FALSE(pool->isMatchValidAtColumnRow(0, 1));
    control.update(0.1f);
    EXPECT_TRUE(pool->isMatchValidAtColumnRow(0, 1)) << "its cells are back in play";
    EXPECT_FALSE(control.handleComplete()) << "one more frame";
    control.update(0.1f);
    EXPECT_TRUE(control.handleComplete());

    // Without a callback the opening ends by its own time.
    control.completePiecesCollect(place(0, 0, PiecesType_A));
    control.update(0.1f);
    // The limit of 80 frames, about 1.33 seconds, keeps a curtain that never opens from hanging
    // the test; the count below then reports it.
    for (int i = 0; i < 80 && pool->getElementCount(Ele_Curtain) > 0; ++i) control.update(1.0f / 60.0f);
    EXPECT_EQ(pool->getElementCount(Ele_Curtain), 0);
}

// A drill facing up at (0, 1) on a one-column board of seven rows: rows 1 and 2 are its cells.
class DrillTest : public ControlTest {
protected:
    std::shared_ptr<ItemDrill> drill;

    void SetUp() override {
        // The strings run from the top row down, so the dot is row 1, where the drill stands, and
        // the last string is row 0.
        board({"A", "A", "A", "A", "A", ".", "A"});
        drill = element<ItemDrill>(Ele_Drill, 0, 1, 1, Direction_Top, PiecesType_B, 2, 0);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use drill
        // without checking it.
        ASSERT_TRUE(drill);
    }
    // True while the cell may not be refilled. The strike sets this state on the cells it bores
    // and has to take it off again when it ends.
    bool fillLocked(int32_t row) const { return pool->getExistStateAtColumnRow(0, row, ChessBoardState_ForbidFill); }
};

// Follows one drill through its stages: filled by two pieces, waiting in waitStrikeDrillList,
// striking in drillMatchDelayList, then gone. The turn is held from the moment it is full until
// the strike has left the list.
TEST_F(DrillTest, AFullDrillBoresOneCellPerIntervalAndReleasesItsRefillLocksAfterLeavingTheZone) {
    ScopedSetting<float> wait(MatchConfig::Cof_Time_DrillWaitStrike, 0.5f);
    ScopedSetting<float> interval(MatchConfig::Cof_Time_DrillStrikeInterval, 0.064f);
    DrillControl control(pool);
    control.completePiecesCollect(place(0, 0, PiecesType_B));
    EXPECT_TRUE(control.waitStrikeDrillList.empty());
    control.completePiecesCollect(place(0, 0, PiecesType_B));
    ASSERT_EQ(control.waitStrikeDrillList.size(), 1u);
    EXPECT_FALSE(control.handleComplete());

    // Two quarters add up to the wait of 0.5 exactly, so the first update leaves the drill waiting
    // and the second one ends the wait.
    control.update(0.25f);
    EXPECT_TRUE(control.drillMatchDelayList.empty());
    control.update(0.25f);
    ASSERT_EQ(control.drillMatchDelayList.size(), 1u) << "the wait ends by its own timer";
    EXPECT_EQ(pool->getElementCount(Ele_Drill), 0);
    for (const auto& cell : drill->getAllObject()) EXPECT_EQ(cell->MatchState, MatchState_Matching);

    const auto strike = control.drillMatchDelayList.front();
    // The strike is stepped directly to control its timing. The first tick bores at once, although
    // 0.02 is shorter than the interval of 0.064.
    control.handleDrillMatchDelay(0.02f);  // first tick: the drill's two cells and row 3
    EXPECT_EQ(strike->MatchTimes, 1);
    EXPECT_TRUE(fillLocked(3));
    EXPECT_FALSE(fillLocked(2));
    // Half an interval bores nothing; the second 0.032 completes 0.064 and reaches row 4.
    control.handleDrillMatchDelay(0.032f);
    EXPECT_FALSE(fillLocked(4)) << "one interval apart";
    control.handleDrillMatchDelay(0.032f);
    EXPECT_TRUE(fillLocked(4));
    for (int i = 0; i < 3; ++i) control.handleDrillMatchDelay(0.064f);  // rows 5 and 6, then off the board
    // The tag tells that the drill has left the board, but the strike stays listed and row 6 stays
    // locked until the next tick releases rows 3 to 6 together.
    EXPECT_EQ(strike->MatchProcessTag, 1);
    EXPECT_TRUE(fillLocked(6));
    EXPECT_FALSE(control.handleComplete());
    control.handleDrillMatchDelay(1.0f / 60.0f);
    EXPECT_TRUE(control.drillMatchDelayList.empty());
    for (int32_t row = 3; row <= 6; ++row) EXPECT_FALSE(fillLocked(row)) << row;
    EXPECT_TRUE(control.handleComplete());
}

TEST_F(DrillTest, TheViewsStartSignalStartsTheStrikeEarlyAndOnce) {
    DrillControl control(pool);
    for (int i = 0; i < 2; ++i) control.completePiecesCollect(place(0, 0, PiecesType_B));
    control.drillStartStrike(drill->ObjUUID() + 100);
    EXPECT_EQ(control.waitStrikeDrillList.size(), 1u) << "an unknown id changes nothing";
    control.drillStartStrike(drill->ObjUUID());
    EXPECT_TRUE(control.waitStrikeDrillList.empty());
    EXPECT_EQ(control.drillMatchDelayList.size(), 1u);
    // The drill is no longer waiting, so neither a repeated signal nor a further second of updates
    // may add a second strike for it.
    control.drillStartStrike(drill->ObjUUID());
    control.update(1.0f);
    EXPECT_EQ(control.drillMatchDelayList.size(), 1u);
}

TEST_F(DrillTest, AWaitSetToZeroStillEndsWithoutTheView) {
    // Zero must count as a wait that has already run out, not as a missing timer, or the drill
    // would hold the turn until the view spoke up.
    ScopedSetting<float> wait(MatchConfig::Cof_Time_DrillWaitStrike, 0.0f);
    DrillControl control(pool);
    for (int i = 0; i < 2; ++i) control.completePiecesCollect(place(0, 0, PiecesType_B));
    control.update(1.0f / 60.0f);
    EXPECT_TRUE(control.waitStrikeDrillList.empty());
    EXPECT_EQ(control.drillMatchDelayList.size(), 1u);
}

TEST_F(CollectorTest, APieceWantedByACurtainAndADrillLowersBothCounts) {
    board({"A", "A", "A", "A"});
    const auto curtain = addCurtain(*pool, 0, 3, PiecesType_C, 3);
    const auto drill = element<ItemDrill>(Ele_Drill, 0, 0, 1, Direction_Top, PiecesType_C, 3, 0);
    ItemCurtainControl curtains(pool);
    DrillControl drills(pool);
    // Row 2 lies between the curtain in row 3 and the drill in rows 0 and 1. Both collectors get
    // the same piece, and each lowers its own count from 3 to 2.
    const auto piece = place(0, 2, PiecesType_C);
    curtains.completePiecesCollect(piece);
    drills.completePiecesCollect(piece);
    EXPECT_EQ(curtain->CollectCount, 2);
    EXPECT_EQ(drill->CollectCount, 2);
    EXPECT_EQ(piece->CompleteElementCollectType, Ele_Drill) << "the drill's mark is the last";
}

using MagicBoxTest = ControlTest;

TEST_F(MagicBoxTest, TargetsComeFromThePriorityGroupsInTheOrderTheirNumbersAreMet) {
    board({"AAAA",
           "AAAA",
           "AAAA"});
    element(Ele_Snow, 0, 0);
    element(Ele_Snow, 1, 0);
    element(Ele_Ice, 2, 0);
    const auto fly = element<ItemFly>(Ele_Fly, 0, 2);
    element(Ele_Fly, 1, 2);
    // Equal numbers form one group even when another entry stands between them. Group 1 is two
    // snow cells and one ice cell, exactly the 3 targets of a strike; group 2 holds the two flies.
    pool->magicboxMatchPriorityList = {{Ele_Snow, 1}, {Ele_Fly, 2}, {Ele_Ice, 1}};
    pool->MagicboxMatchNum = 3;
    MagicBoxControl control(pool);
    const auto targets = control.chooseTargets();
    ASSERT_EQ(targets.size(), 3u);
    for (const auto& [cell, id] : targets) {
        EXPECT_EQ(cell.row, 0) << "snow and ice form the first group";
        EXPECT_EQ(id, 0u) << "an ice cell is aimed at even with a piece on it";
        EXPECT_TRUE(marked(cell.column, cell.row));
    }

    // The next strike of the frame takes the flies, aiming at their pieces, then random pieces.
    const auto next = control.chooseTargets();
    ASSERT_EQ(next.size(), 3u);
    EXPECT_EQ(next[0].first.row, 2);
    EXPECT_EQ(next[1].first.row, 2);
    // The order of the two flies is left open, so the known fly's piece may be in either place.
    const bool flyPieceAimed = next[0].second == fly->AttachPieces->ObjUUID() || next[1].second == fly->AttachPieces->ObjUUID();
    EXPECT_TRUE(flyPieceAimed);
    // Two flies fill only two of three targets; the last is a random piece, whose id must match
    // the piece found in that cell.
    EXPECT_EQ(next[2].second, at(next[2].first.column, next[2].first.row)->ObjUUID());
    for (const auto& [cell, id] : next) {
        for (const auto& [firstCell, firstId] : targets) EXPECT_FALSE(cell == firstCell) << "no cell twice";
    }
}

TEST_F(MagicBoxTest, ABoxAndAShellStrikeAfterTheirWaitAndComeBackAtFullLevel) {
    board({"AAA",
           "AAA"});
    const auto box = element<ItemMagicBox>(Ele_MagicBox, 0, 0, 1);
    const auto shell = element<ItemRocketShell>(Ele_RocketShell, 2, 0, 1, Place_Horizontal);
    pool->MagicboxMatchNum = 2;
    MagicBoxControl boxes(pool);
    RocketShellControl shells(pool);
    ASSERT_TRUE(box->itemMatchDecreaseLevel(1, nullptr));
    ASSERT_TRUE(shell->itemMatchDecreaseLevel(1, nullptr));
    EXPECT_FALSE(boxes.handleComplete());
    EXPECT_FALSE(shells.handleComplete());

    // Stops in the frame the shell launches, at most 10 frames or a third of a second in, because
    // the box must still be seen recovering below.
    for (int i = 0; i < 10 && recorder.count(Msg_RocketShellLuanch) == 0; ++i) {
        boxes.update(1.0f / 30.0f);
        shells.update(1.0f / 30.0f);
    }
    EXPECT_EQ(recorder.count(Msg_MagicBoxStrikeMatch), 1);
    EXPECT_EQ(recorder.count(Msg_RocketShellLuanch), 1);
    EXPECT_EQ(recorder.all<MsgStrikeMatchMagicBox>(Msg_MagicBoxStrikeMatch).front()->targetPosList.size(), 2u);
    EXPECT_EQ(box->MagicBoxState, MB_State_Recovering);
    // Sixty frames of 1/30 give both two seconds to recover.
    for (int i = 0; i < 60; ++i) {
        boxes.update(1.0f / 30.0f);
        shells.update(1.0f / 30.0f);
    }
    EXPECT_TRUE(boxes.handleComplete());
    EXPECT_TRUE(shells.handleComplete());
    // Both were built at level 1 but come back at 2 and 3: recovery restores the full level of the
    // kind, not the level they started with.
    EXPECT_EQ(box->ItemLevel(), 2);
    EXPECT_EQ(shell->ItemLevel(), 3);
    EXPECT_EQ(pool->getElementCount(Ele_MagicBox), 1) << "never removed";
}

}  // namespace
}  // namespace MatchThree::test
