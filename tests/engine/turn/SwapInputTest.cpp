// Swap input: refusals, obstructions, swap-back, commits, forced swaps, special swaps and taps.

#include "engine/elements/kinds/ItemBase.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/MatchSwap.h"
#include "engine/turn/PiecesOperateControl.h"
#include "engine/turn/TurnTestSupport.h"

using namespace MatchThree;
using namespace MatchThree::test;

namespace {

class SwapInputTest : public TurnTest {
protected:
    void SetUp() override {
        // Without a director there is no game state: input is always open.
        MatchConfig::Cof_SwapInMatching = 0;
    }

    // The pool has to exist before the input control is built on it, so the board comes first.
    // Another call replaces the control, and a reference returned earlier is then dead.
    PiecesOperateControl& input(const std::vector<std::string>& rows) {
        board(rows);
        operate = std::make_unique<PiecesOperateControl>(pool);
        return *operate;
    }

    // The swap input runs before the match control, so a swap whose time ends in this step can be
    // matched and fired within the same step.
    void step(float seconds) {
        operate->update(seconds);
        control->update(seconds);
    }

    std::unique_ptr<PiecesOperateControl> operate;
};

}  // namespace

TEST_F(SwapInputTest, APairThatMatchesNothingSwapsBackAndLeavesTheBoardAsItWas) {
    auto& swaps = input({"ABC", "CAB"});
    const auto a = at(0, 0);
    const auto b = at(1, 0);
    MsgRecorder recorder;
    ASSERT_TRUE(swaps.trySwapPieces(0, 0, 1, 0, false));
    EXPECT_EQ(recorder.types, (std::vector<MsgDispatchType>{Msg_ChessBoardWillChange, Msg_SwapPieces}));
    // The pieces change cells in the pool at the moment of the request. The swap time that follows
    // only delays the decision whether they stay.
    EXPECT_EQ(at(1, 0), a);
    EXPECT_TRUE(a->BeInSwapping);
    EXPECT_TRUE(pool->getExistStateAtColumnRow(0, 0, ChessBoardState_ForbidFill));
    EXPECT_FALSE(swaps.handleComplete());

    // The swap time runs out without a match, so a second swap message goes out, marked as
    // swapBack. The cells are already restored here, but the swap counts as unfinished until the
    // swap-back time has passed too.
    step(MatchConfig::Cof_SwapPiecesTime);
    const auto back = recorder.all<MsgSwapPieces>(Msg_SwapPieces);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[1]->swapBack);
    EXPECT_EQ(at(0, 0), a);
    EXPECT_EQ(at(1, 0), b);
    EXPECT_FALSE(swaps.handleComplete());

    step(MatchConfig::Cof_SwapBackPiecesTime);
    EXPECT_TRUE(swaps.handleComplete());
    EXPECT_FALSE(a->BeInSwapping);
    EXPECT_FALSE(b->BeInSwapping);
    // Both cells must be open to filling again once the swap is over; a mark left behind would
    // keep new pieces out of them.
    EXPECT_FALSE(pool->getExistStateAtColumnRow(0, 0, ChessBoardState_ForbidFill));
    EXPECT_FALSE(pool->getExistStateAtColumnRow(1, 0, ChessBoardState_ForbidFill));
    EXPECT_EQ(a->MatchState, MatchState_None);
}

TEST_F(SwapInputTest, ASwapThatMakesALineCommits) {
    // The last string is row 0, so (0, 0) is the A of "ACD". Moved up to (0, 1) it takes the place
    // of the B and completes AAA in row 1.
    auto& swaps = input({"BAA", "ACD"});
    const auto moved = at(0, 0);
    ASSERT_TRUE(swaps.trySwapPieces(0, 0, 0, 1, false));
    step(MatchConfig::Cof_SwapPiecesTime);
    EXPECT_TRUE(swaps.handleComplete());
    EXPECT_EQ(at(0, 1), moved);
    EXPECT_EQ(moved->MatchState, MatchState_Matching);
    EXPECT_FALSE(moved->BeInSwapping);
}

TEST_F(SwapInputTest, ForcedSwapsStayUnlessBothPiecesAreTheSameKind) {
    struct Case {
        std::vector<std::string> rows;
        bool stays;
    };
    for (const Case& c : {Case{{"AB"}, true}, Case{{"AA"}, false}}) {
        auto& swaps = input(c.rows);
        const auto left = at(0, 0);
        // The last argument forces the swap: A and B make no line here, yet they stay exchanged.
        ASSERT_TRUE(swaps.trySwapPieces(0, 0, 1, 0, true));
        step(MatchConfig::Cof_ForceSwapTime);
        // Time for the way back, which only the pair of equal pieces takes; the A and B pair is
        // already settled.
        step(MatchConfig::Cof_SwapBackPiecesTime);
        EXPECT_TRUE(swaps.handleComplete());
        EXPECT_EQ(at(1, 0) == left, c.stays);
        // GoogleTest sets the fixture up once per test, so the loop renews it by hand for each
        // case. SetUp comes last so that the framework's own TearDown finds a fixture that has
        // been set up.
        TearDown();
        SetUp();
    }
}

TEST_F(SwapInputTest, RefusedRequestsPostNothingObstructedOnesTellTheView) {
    struct Case {
        const char* name;
        int toColumn, toRow;
        // Runs on the finished board, before the request; null leaves the board as built.
        std::function<void(MatchDataPool&)> prepare;
        bool obstructed;  // else refused silently
    };
    const std::vector<Case> cases = {
        {"NotNeighbours", 2, 0, nullptr, false},
        {"MovingPieceLocked", 1, 0, [](MatchDataPool& p) { p.getPiecesWithPos(0, 0)->increaseSwapLock(); }, false},
        {"GlobalSwapLock", 1, 0, [](MatchDataPool& p) { p.increaseGlobalSwapLock(); }, false},
        {"TargetIsAHole", 0, 1, [](MatchDataPool& p) { p._tiles(0, 1).reset(); }, true},
        {"TargetBlockedByATopElement", 1, 0,
         [](MatchDataPool& p) { p.createElementAtColumnRow(1, 0, Ele_Honey, 1); }, true},
        {"FenceBetweenTheCells", 1, 0,
         [](MatchDataPool& p) {
             // The fence belongs to cell (0, 0) and faces (1, 0), the direction of the requested
             // swap.
             p.addItemAtColumnRow(std::make_shared<ItemFence>(0, 0, 1, CoordinateInt(1, 0)), 0, 0);
             p.ExistFenceThisRound = true;
         },
         true},
        {"NoStepLeft", 1, 0,
         [](MatchDataPool& p) {
             p.MissionLimitType = MissionLimit_Step;
             p.RemainStep = 0;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& swaps = input({"C..", "ABC"});
        if (c.prepare) c.prepare(*pool);
        // Recording starts after the preparation, so messages that the set-up itself may post do
        // not count.
        MsgRecorder recorder;
        // The return value is false for both kinds of case, and no swap is left in flight. Only
        // the messages tell a silent refusal from an obstruction.
        EXPECT_FALSE(swaps.trySwapPieces(0, 0, c.toColumn, c.toRow, false));
        EXPECT_TRUE(swaps.handleComplete());
        if (c.obstructed) {
            EXPECT_EQ(recorder.types, (std::vector<MsgDispatchType>{Msg_ChessBoardWillChange, Msg_PiecesSwapBeObstruct}));
        } else {
            EXPECT_TRUE(recorder.types.empty());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(SwapInputTest, WithOneStepLeftASecondSwapInFlightIsObstructed) {
    auto& swaps = input({"ABCD", "CDAB"});
    pool->MissionLimitType = MissionLimit_Step;
    pool->RemainStep = 1;
    EXPECT_TRUE(swaps.trySwapPieces(0, 0, 1, 0, false));
    MsgRecorder recorder;
    // The first swap is still in flight and has not used up the step yet, but it must already
    // count against the limit. The two pairs share no cell, so the step limit is what stops the
    // second.
    EXPECT_FALSE(swaps.trySwapPieces(2, 0, 3, 0, false));
    EXPECT_EQ(recorder.count(Msg_PiecesSwapBeObstruct), 1);
}

TEST_F(SwapInputTest, AColourBombSwappedWithAWalnutSwapsBack) {
    auto& swaps = input({"BC", ".."});
    const auto bomb = place(0, 0, PiecesType_A, 0, PiecesEffect_Color);
    // The walnut is no partner for a colour bomb: the pair counts as a swap without a match and
    // returns like two plain pieces.
    place(1, 0, PiecesType_Walnut, 1);
    ASSERT_TRUE(swaps.trySwapPieces(0, 0, 1, 0, false));
    step(MatchConfig::Cof_SwapPiecesTime);
    step(MatchConfig::Cof_SwapBackPiecesTime);
    EXPECT_EQ(at(0, 0), bomb);
    EXPECT_EQ(bomb->MatchState, MatchState_None);
}

TEST_F(SwapInputTest, AColourlessSpecialSwappedWithAPlainPieceFiresAlone) {
    // With the value 2 a special goes off when swapped with a plain piece, without a line of its
    // own colour.
    MatchConfig::Cof_EffectWithColor = 2;
    // Row 0 starts empty and the two pieces under test are placed into it. B and C in the row
    // above form no line with them.
    auto& swaps = input({"BC", ".."});
    const auto fish = place(0, 0, PiecesType_A, 0, PiecesEffect_Fish);
    const auto plain = place(1, 0, PiecesType_D);
    ASSERT_TRUE(swaps.trySwapPieces(0, 0, 1, 0, false));
    MsgRecorder recorder;
    step(MatchConfig::Cof_SwapPiecesTime);
    EXPECT_EQ(at(1, 0), fish);
    EXPECT_EQ(fish->MatchState, MatchState_Matching);
    // The plain partner only changes places; it is not taken along by the fish.
    EXPECT_EQ(plain->MatchState, MatchState_None);
    EXPECT_EQ(recorder.count(Msg_FishStartFly), 1);
}

TEST_F(SwapInputTest, TwoSpecialsCombineAndBothLeaveTheBoard) {
    auto& swaps = input({"BC", ".."});
    const auto line = place(0, 0, PiecesType_A, 0, PiecesEffect_Vertical);
    const auto bomb = place(1, 0, PiecesType_D, 0, PiecesEffect_Bomb);
    ASSERT_TRUE(swaps.trySwapPieces(0, 0, 1, 0, false));
    MsgRecorder recorder;
    step(MatchConfig::Cof_SwapPiecesTime);
    EXPECT_EQ(line->MatchState, MatchState_Matching);
    EXPECT_EQ(bomb->MatchState, MatchState_Matching);
    // Pieces of a combination never fire one by one.
    EXPECT_EQ(recorder.count(Msg_VerticalMatch) + recorder.count(Msg_BombMatch), 0);
    // No record for a single piece may remain either, or one of the two could still fire
    // separately after the combination.
    EXPECT_TRUE(control->effectPiecesMatchRecordList.empty());
}

TEST_F(SwapInputTest, AColourBombSwappedWithAColourTakesItAndLocksItsPiecesUntilItFires) {
    auto& swaps = input({"BDB", "..B"});
    const auto colour = place(0, 0, PiecesType_A, 0, PiecesEffect_Color);
    place(1, 0, PiecesType_B);
    ASSERT_TRUE(swaps.trySwapPieces(0, 0, 1, 0, false));
    // The colour is claimed at the request, before the swap time has run. The B at (0, 1) is
    // locked at once, while the D at (1, 1) stays free.
    EXPECT_TRUE(*pool->normalPiecesTypeColorAim.get(PiecesType_B));
    EXPECT_TRUE(at(0, 1)->isSwapLocked());
    EXPECT_FALSE(at(1, 1)->isSwapLocked());
    MsgRecorder recorder;
    step(MatchConfig::Cof_SwapPiecesTime);
    const auto colourMsgs = recorder.all<MsgColorMatch>(Msg_ColorMatch);
    ASSERT_EQ(colourMsgs.size(), 1u);
    // The target is the partner's colour B, not the type A that the bomb was placed with.
    EXPECT_EQ(colourMsgs[0]->targetPiecesType, PiecesType_B);
    EXPECT_EQ(colour->MatchState, MatchState_Matching);
    // The colour bomb's record holds its target and its colour until its final hit.
    const auto target = at(0, 1);
    EXPECT_TRUE(*pool->normalPiecesTypeColorAim.get(PiecesType_B));
    for (int frame = 0; frame < 3; ++frame) step(0.02f);
    EXPECT_TRUE(control->_effectMatchDelayList.empty());
    EXPECT_FALSE(target->isSwapLocked());
    EXPECT_FALSE(*pool->normalPiecesTypeColorAim.get(PiecesType_B));
}

TEST_F(SwapInputTest, TwoColourBombsHoldTheSwapInputUntilTheyFire) {
    auto& swaps = input({"BC", ".."});
    place(0, 0, PiecesType_A, 0, PiecesEffect_Color);
    place(1, 0, PiecesType_D, 0, PiecesEffect_Color);
    ASSERT_TRUE(swaps.trySwapPieces(0, 0, 1, 0, false));
    // The lock is taken with the request, not when the swap time ends, so no other swap can slip
    // in between.
    EXPECT_TRUE(pool->isGlobalSwapLocked());
    step(MatchConfig::Cof_SwapPiecesTime);
    // The pair's record holds the swap input until its last ring.
    EXPECT_TRUE(pool->isGlobalSwapLocked());
    // The limit of ten frames, one second in total, makes a record that never ends fail the check
    // below instead of hanging the test.
    for (int frame = 0; frame < 10 && !control->_effectMatchDelayList.empty(); ++frame) step(0.1f);
    EXPECT_TRUE(control->_effectMatchDelayList.empty());
    EXPECT_FALSE(pool->isGlobalSwapLocked());
}

TEST_F(SwapInputTest, TapsOnlyFireTappableSpecials) {
    struct Case {
        const char* name;
        PiecesEffectType effect;
        int32_t effectWithColor;
        bool underTopElement;
        bool fires;
    };
    for (const Case& c : {Case{"Fish", PiecesEffect_Fish, 2, false, true},
                          Case{"ColourBomb", PiecesEffect_Color, 2, false, false},
                          Case{"UnderAnIceBox", PiecesEffect_Bomb, 2, true, false},
                          Case{"TapsSwitchedOff", PiecesEffect_Bomb, 1, false, false}}) {
        SCOPED_TRACE(c.name);
        MatchConfig::Cof_EffectWithColor = c.effectWithColor;
        auto& swaps = input({"BC", ".."});
        const auto special = place(0, 0, PiecesType_A, 0, c.effect);
        if (c.underTopElement) pool->createElementAtColumnRow(0, 0, Ele_IceBox, 1);
        // The tap's own answer and the piece's state after an update must agree, so a refused tap
        // may not fire the special later.
        EXPECT_EQ(swaps.tryClickEffectPiecesMatch(0, 0), c.fires);
        control->update(0.01f);
        EXPECT_EQ(special->MatchState == MatchState_Matching, c.fires);
        TearDown();
        SetUp();
    }
}

TEST_F(SwapInputTest, AQueuedSwapWithoutASecondPieceFiresNothing) {
    board({"AB"});
    // The swap is built by hand because it needs a null second piece.
    auto swap = std::make_shared<MatchSwap>(at(0, 0), nullptr, 0, 0, 1, 0);
    swap->effectPiecesSwapMatch = true;
    control->increaseEffectSwapWaitMatch(swap);
    bool fired = false;
    control->handleEffectSwapMatches(fired);
    // The flag is true although no piece was matched, so it cannot be read as proof that a special
    // went off. The entry also leaves the queue, so it is not tried again in a later update.
    EXPECT_TRUE(fired);
    EXPECT_EQ(at(0, 0)->MatchState, MatchState_None);
    EXPECT_TRUE(control->effectSwapWaitMatchList.empty());
}
