// The turn director: the controls a level load creates, the state machine from the first settle
// to game over, the result and its stars, and the end-of-level bonus of a won level.

#include <algorithm>
#include <limits>

#include "DirectorTestSupport.h"
#include "engine/elements/controls/ChocolateControl.h"
#include "engine/elements/controls/CupHolderControl.h"
#include "engine/elements/controls/MarshmallowControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MissionControl.h"
#include "engine/turn/TaskControl.h"

namespace MatchThree::test {
namespace {

// Every test runs its body inside onFreshThread, creates a BusLog before it touches the director,
// steps the game with stepUntil or matchGameLoop, and leaves through exitGame. What happened is
// read back from the posted messages and the recorded state changes rather than from the board
// picture. A case is usually set up by writing straight into the level data (score, remaining
// moves, mission progress, colours) and then assigning MatchState, because a director waiting for
// a swap does not look at such changes by itself. In this level text the second list holds
// seconds, moves and the three star scores: no time limit, 20 moves, stars at 1000, 2000 and 3000.
const std::string kStepLevel = levelText("[1,200]", "[0,20,1000,2000,3000]");

bool isState(GameDirector& director, GameState state) { return director.MatchState() == state; }

// Starts the step level, waits for its first swap, repaints every piece with kindAt(column, row)
// and hands the settled board back to matching, as a script may.
template <typename KindAt>
GameDirector& startMatchingRepainted(KindAt kindAt) {
    GameDirector& director = startLevel(kStepLevel);
    // An EXPECT, since the fatal ASSERT macros of GoogleTest need a function returning void and
    // this one returns the director.
    EXPECT_TRUE(stepUntil(director, [&] { return isState(director, GameState_WaitSwap); }));
    auto level = director.getLevel();
    // Covers a board of nine by nine; positions without a piece give null and are skipped.
    for (int32_t c = 0; c < 9; ++c)
        for (int32_t r = 0; r < 9; ++r)
            if (auto pieces = level->getPiecesWithPos(c, r)) pieces->PiecesType = kindAt(c, r);
    // Without this assignment the repainted board would sit untouched, because frames spent in
    // WaitSwap start no turn.
    director.MatchState(GameState_Matching);
    return director;
}

TEST(GameDirector, LevelLoadCreatesEveryControlOnceInListOrder) {
    onFreshThread([] {
        BusLog log;
        GameDirector& director = *GameDirector::getInstance();
        // Loads without going through startLevel, so that the list and the None state can be
        // examined before gameStart.
        director.loadLevelData(kStepLevel, MatchVec2(0.0f, 0.0f));
        const auto& list = director.getControlerList();
        // The thirteen controls of the constructor, then the sixteen element controls.
        ASSERT_EQ(list.size(), 29u);
        EXPECT_TRUE(std::dynamic_pointer_cast<TaskControl>(list.front()));
        // Positions count from 0: the match control is the fourth of the constructor's thirteen,
        // the mission control at 12 is the last of them, and 16 is the fourth element control. A
        // control inserted earlier in the list shifts these numbers.
        EXPECT_EQ(list[3], director.getMatchControl());
        EXPECT_EQ(list[12], director.getMissionControl());
        EXPECT_TRUE(std::dynamic_pointer_cast<ChocolateControl>(list[16]));
        EXPECT_TRUE(std::dynamic_pointer_cast<CupHolderControl>(list.back()));
        EXPECT_NE(director.getAllCupHolders(), nullptr);

        // The load has already created the controls for these elements, so asking again must add
        // nothing: the list stays at 29 and holds a single marshmallow control.
        director.createControlWithElement(Ele_Chocolate);
        director.createControlWithElement(Ele_WhiteChoc);
        director.createControlWithElement(Ele_Marshmallow_Net);
        EXPECT_EQ(list.size(), 29u);
        EXPECT_EQ(std::count_if(list.begin(), list.end(),
                                [](const auto& c) { return std::dynamic_pointer_cast<MarshmallowControl>(c) != nullptr; }),
                  1);

        EXPECT_EQ(director.MatchState(), GameState_None);
        director.matchGameLoop(1.0f / 60.0f);
        EXPECT_TRUE(log.types.empty()) << "state None posts nothing";
        director.gameStart();
        // gameStart changes the state at once, before any frame runs, and Matching is the only
        // state posted so far.
        EXPECT_EQ(log.states, std::vector<GameState>{GameState_Matching});
        director.exitGame();
        EXPECT_EQ(GameDirector::getInstanceIfExists(), nullptr);
    });
}

TEST(GameDirector, FirstSettleEndsALevelWithoutLimits) {
    struct Case {
        const char* name;
        std::string mission;
        bool victory;
    };
    // Both limits are 0 in these levels, so there is no turn to wait for and the first settle
    // decides the result. The one-star score is 0, which any score reaches, leaving the missions
    // as the only difference between the two cases.
    const Case cases[] = {
        {"missions open", "[1,200]", false},
        {"no mission and the one-star score reached", "[]", true},
    };
    for (const auto& c : cases) {
        onFreshThread([&] {
            BusLog log;
            GameDirector& director = startLevel(levelText(c.mission, "[0,0,0,10,20]"));
            EXPECT_EQ(director.getMissionLimitType(), MissionLimit_None) << c.name;
            ASSERT_TRUE(stepUntil(director, [&] { return log.count(Msg_GameOver) == 1; })) << c.name;
            EXPECT_EQ(log.last<MsgGameOver>(Msg_GameOver)->victory, c.victory) << c.name;
            // The level goes from matching to its end without passing through WaitSwap even once.
            EXPECT_EQ(std::count(log.states.begin(), log.states.end(), GameState_WaitSwap), 0) << c.name;
            // After the result is posted the director rests in None, where frames do nothing.
            EXPECT_EQ(director.MatchState(), GameState_None) << c.name;
            director.exitGame();
        });
    }
}

TEST(GameDirector, SettledStartingBoardWaitsForASwapWithMovesOffered) {
    onFreshThread([] {
        BusLog log;
        GameDirector& director = startLevel(kStepLevel);
        ASSERT_TRUE(stepUntil(director, [&] { return isState(director, GameState_WaitSwap); }));
        EXPECT_EQ(log.count(Msg_IntoNextTurn), 1);
        EXPECT_EQ(log.count(Msg_EncourageMatchCombo), 1);
        EXPECT_EQ(director.getRemainStep(), 20);
        EXPECT_FALSE(director.getAllSwapEnableData().empty());
        // Waiting for a swap is not a turn: nothing more happens without one.
        for (int i = 0; i < 600; ++i) director.matchGameLoop(1.0f / 60.0f);
        EXPECT_EQ(director.MatchState(), GameState_WaitSwap);
        EXPECT_EQ(log.count(Msg_IntoNextTurn), 1);
        director.exitGame();
    });
}

TEST(GameDirector, GameOverPostsTheResultWithStarsByScore) {
    struct Case {
        int32_t score;
        bool missionsDone;
        bool victory;
        int32_t stars;
        int32_t finalScore;
        int32_t notGetOneStarScore;
    };
    // A win never reports less than the one-star score: 500 points with the missions done become
    // 1000, and the missing 500 are reported separately. Star scores are inclusive, so 1999 gives
    // one star and 2000 gives two. With missions open, 2500 points earn no star, and the score is
    // left as it is.
    const Case cases[] = {
        {500, true, true, 1, 1000, 500},  {1000, true, true, 1, 1000, 0},  {1999, true, true, 1, 1999, 0},
        {2000, true, true, 2, 2000, 0},   {3000, true, true, 3, 3000, 0},  {2500, false, false, 0, 2500, 0},
    };
    for (const auto& c : cases) {
        onFreshThread([&] {
            BusLog log;
            GameDirector& director = startLevel(kStepLevel);
            ASSERT_TRUE(stepUntil(director, [&] { return isState(director, GameState_WaitSwap); }));
            auto level = director.getLevel();
            level->CurrentScore = c.score;
            // The mission text asks for 200, so a progress of exactly 200 counts as complete.
            if (c.missionsDone) level->missionProgressList.insert_or_assign(Mission_ColorA, 200);
            EXPECT_EQ(director.checkAllMissionComplete(), c.missionsDone);
            // Entering GameOver directly skips the bonus for leftover moves, which would otherwise
            // raise the score under test. One frame is then enough to post the result.
            director.MatchState(GameState_GameOver);
            director.matchGameLoop(1.0f / 60.0f);
            const auto result = log.last<MsgGameOver>(Msg_GameOver);
            ASSERT_TRUE(result) << c.score;
            EXPECT_EQ(result->victory, c.victory) << c.score;
            EXPECT_EQ(result->getStar, c.stars) << c.score;
            EXPECT_EQ(result->finalScore, c.finalScore) << c.score;
            EXPECT_EQ(result->notGetOneStarScore, c.notGetOneStarScore) << c.score;
            // The raised score is also what the director reports afterwards, not just a figure in
            // the message.
            EXPECT_EQ(director.getCurrentScore(), c.finalScore) << c.score;
            EXPECT_EQ(director.MatchState(), GameState_None) << c.score;
            director.exitGame();
        });
    }
}

TEST(GameDirector, WonLevelTurnsEveryLeftoverStepIntoASpecialThenEnds) {
    onFreshThread([] {
        BusLog log;
        GameDirector& director = startLevel(kStepLevel);
        ASSERT_TRUE(stepUntil(director, [&] { return isState(director, GameState_WaitSwap); }));
        director.getLevel()->missionProgressList.insert_or_assign(Mission_ColorA, 200);
        const int32_t scoreBefore = director.getCurrentScore();
        // A script puts the engine back into matching: the turn ends with the missions complete.
        director.MatchState(GameState_Matching);
        // The bound is far above the 200 to 2000 used elsewhere, because twenty leftover moves
        // have to be converted and cleared before the result comes.
        ASSERT_TRUE(stepUntil(director, [&] { return log.count(Msg_GameOver) == 1; }, 60000));
        EXPECT_EQ(log.count(Msg_StepToEffect), 20);
        EXPECT_EQ(log.count(Msg_AllComplete), 1);
        // Each leftover move is worth at least 2500, so 20 moves add 50000 or more; the comparison
        // is open upwards because the clears they set off can score too.
        EXPECT_GE(director.getCurrentScore(), scoreBefore + 20 * 2500);
        EXPECT_EQ(director.getRemainStep(), 0);
        const auto result = log.last<MsgGameOver>(Msg_GameOver);
        EXPECT_TRUE(result->victory);
        // The result keeps the number of moves left when the missions were completed, although the
        // bonus has since used them up and the remaining count is 0.
        EXPECT_EQ(result->remainStepCompleteMission, 20);
        // Finds the first time a state was entered. A state that was never entered gives end(),
        // which fails the comparison in which it stands on the left, so AllComplete and
        // ClearingStep must both occur.
        const auto at = [&](GameState state) { return std::find(log.states.begin(), log.states.end(), state); };
        EXPECT_LT(at(GameState_AllComplete), at(GameState_ClearingStep));
        EXPECT_LT(at(GameState_ClearingStep), at(GameState_GameOver));
        director.exitGame();
    });
}

TEST(GameDirector, TimeLimitRunsOutInTheWaitForASwap) {
    onFreshThread([] {
        BusLog log;
        // Two seconds and no move limit; the mission stays open, so running out of time is a loss.
        GameDirector& director = startLevel(levelText("[1,200]", "[2,0,100,200,300]"));
        EXPECT_EQ(director.getMissionLimitType(), MissionLimit_Time);
        ASSERT_TRUE(stepUntil(director, [&] { return log.count(Msg_GameOver) == 1; }, 1000));
        EXPECT_FALSE(log.last<MsgGameOver>(Msg_GameOver)->victory);
        // Compared exactly: the clock must stop at zero and not keep the negative remainder of the
        // last frame.
        EXPECT_EQ(director.getRemainTime(), 0.0f);
        director.exitGame();
    });
}

// A turn that ends on a board without a move shuffles it, matches again and waits for a swap.
TEST(GameDirector, ATurnEndingWithoutAMoveShufflesTheBoard) {
    onFreshThread([] {
        BusLog log;
        // Colour (column + 2 row) mod 5: equal colours are five cells apart in every row and column,
        // so no swap makes a line or a square.
        GameDirector& director =
            startMatchingRepainted([](int32_t c, int32_t r) { return static_cast<PiecesType>(PiecesType_A + (c + 2 * r) % 5); });
        const int32_t steps = director.getRemainStep();
        ASSERT_TRUE(stepUntil(director, [&] { return log.count(Msg_Shuffle) == 1; }, 600));
        ASSERT_TRUE(stepUntil(director, [&] { return isState(director, GameState_WaitSwap); }));
        EXPECT_EQ(log.count(Msg_Shuffle), 1);
        EXPECT_EQ(log.count(Msg_GameOver), 0);
        EXPECT_FALSE(director.getAllSwapEnableData().empty()) << "the shuffled board offers a move";
        EXPECT_EQ(director.getRemainStep(), steps) << "a shuffle costs no move";
        // A shuffle that succeeds leaves the level open to a later continue, unlike the hopeless
        // board of the next test.
        EXPECT_TRUE(director.checkHaveRebornCondition());
        director.exitGame();
    });
}

// A board of walnuts has no move and nothing a shuffle could move: the level is lost for good, and
// none of the continue operations brings it back.
TEST(GameDirector, AShuffleThatCannotMakeAMoveEndsTheLevelWithoutAContinue) {
    onFreshThread([] {
        BusLog log;
        GameDirector& director = startMatchingRepainted([](int32_t, int32_t) { return PiecesType_Walnut; });
        ASSERT_TRUE(stepUntil(director, [&] { return log.count(Msg_GameOver) == 1; }, 600));
        // The shuffle message is posted for a shuffle that happens, not for one that finds no
        // solution.
        EXPECT_EQ(log.count(Msg_Shuffle), 0);
        EXPECT_FALSE(log.last<MsgGameOver>(Msg_GameOver)->victory);
        // Rules out the ordinary loss by spent moves, from which a continue would be possible.
        EXPECT_GT(director.getRemainStep(), 0) << "lost with moves left";
        EXPECT_FALSE(director.checkHaveRebornCondition());
        // All three calls must leave the level untouched: the count stays at 20, where accepted
        // calls would have added 3 and 2 moves.
        director.increaseStepToContinue(3);
        director.reborn({{ProfitItem_AddStep2, 1}});
        director.increaseTimeToContinue(10);
        EXPECT_NE(director.MatchState(), GameState_WaitSwap);
        EXPECT_EQ(director.getRemainStep(), 20);
        director.exitGame();
    });
}

// A turn a prop starts spends no move, so chameleons keep their colour through it.
TEST(GameDirector, APropTurnLeavesChameleonsAlone) {
    onFreshThread([] {
        BusLog log;
        GameDirector& director = startLevel(kStepLevel);
        ASSERT_TRUE(stepUntil(director, [&] { return isState(director, GameState_WaitSwap); }));
        // Row 8 is the top row and the prop strikes row 0 at the bottom, so the chameleon is not
        // hit itself. Holding the piece rather than its position keeps the later colour check on
        // the same piece if it falls.
        auto chameleon = director.getLevel()->getPiecesWithPos(4, 8);
        ASSERT_TRUE(chameleon);
        chameleon->changePiecesEffect(PiecesEffect_Chameleon);
        const PiecesType colour = chameleon->PiecesType;
        const int32_t steps = director.getRemainStep();
        director.useHorPropAtRow(0);
        // The director may still be in WaitSwap when the prop is used, so the state alone could
        // satisfy the condition at once. The second Msg_IntoNextTurn shows that the prop's turn
        // has really ended, the first having come with the starting board.
        ASSERT_TRUE(stepUntil(director, [&] { return isState(director, GameState_WaitSwap) && log.count(Msg_IntoNextTurn) == 2; }));
        EXPECT_EQ(log.count(Msg_ChameleonEffect), 0);
        EXPECT_EQ(chameleon->PiecesType, colour);
        EXPECT_EQ(director.getRemainStep(), steps);
        director.exitGame();
    });
}

// A lost level goes on from the wait for a swap with what the continue gives: moves, a rebirth's
// added moves, or seconds; spent again, it is lost again.
TEST(GameDirector, ALostLevelContinuesWithMoreMovesARebirthOrMoreTime) {
    enum class Way { Moves, Reborn, Time };
    for (const Way way : {Way::Moves, Way::Reborn, Way::Time}) {
        onFreshThread([way] {
            SCOPED_TRACE(static_cast<int>(way));
            BusLog log;
            const bool timed = way == Way::Time;
            GameDirector& director = startLevel(timed ? levelText("[1,200]", "[2,0,100,200,300]") : kStepLevel);
            // The timed level runs out by itself. The other two are emptied by hand and sent back
            // to matching, since the spent moves are noticed at the end of a turn and not during
            // the wait.
            if (!timed) {
                ASSERT_TRUE(stepUntil(director, [&] { return isState(director, GameState_WaitSwap); }));
                director.getLevel()->RemainStep = 0;
                director.MatchState(GameState_Matching);
            }
            ASSERT_TRUE(stepUntil(director, [&] { return log.count(Msg_GameOver) == 1; }, 2000));
            ASSERT_FALSE(log.last<MsgGameOver>(Msg_GameOver)->victory);
            ASSERT_TRUE(director.checkHaveRebornCondition());

            if (way == Way::Moves) director.increaseStepToContinue(3);
            if (way == Way::Reborn) director.reborn({{ProfitItem_AddStep2, 1}});
            if (way == Way::Time) director.increaseTimeToContinue(1);
            // The continue returns the director to WaitSwap immediately, without a frame in
            // between.
            EXPECT_EQ(director.MatchState(), GameState_WaitSwap);
            const float given = timed ? director.getRemainTime() : static_cast<float>(director.getRemainStep());
            // Each amount is added to an empty count: 0 + 3 moves, 0 + 2 from one
            // ProfitItem_AddStep2, 0 + 1 second. Such small whole numbers compare exactly as
            // floats.
            EXPECT_EQ(given, way == Way::Moves ? 3.0f : way == Way::Reborn ? 2.0f : 1.0f);

            if (timed) {
                ASSERT_TRUE(stepUntil(director, [&] { return log.count(Msg_GameOver) == 2; }, 200)) << "one second more";
            } else {
                // Five seconds of waiting cost nothing in a level limited by moves.
                for (int i = 0; i < 300; ++i) director.matchGameLoop(1.0f / 60.0f);
                EXPECT_EQ(director.MatchState(), GameState_WaitSwap) << "the added moves wait to be played";
                EXPECT_EQ(log.count(Msg_GameOver), 1);
                director.getLevel()->RemainStep = 0;
                director.MatchState(GameState_Matching);
                ASSERT_TRUE(stepUntil(director, [&] { return log.count(Msg_GameOver) == 2; }, 2000));
            }
            // Reads the second result, as the log returns the latest message of a type.
            EXPECT_FALSE(log.last<MsgGameOver>(Msg_GameOver)->victory);
            director.exitGame();
        });
    }
}


// A won level does not go back to waiting for a swap: no continue acts on it, and the engine
// stays at rest rather than waiting for good.
TEST(GameDirector, NoContinueActsOnAWonLevel) {
    onFreshThread([] {
        BusLog log;
        // No missions and a one-star score of 0 win the level on its first settle, with a move
        // limit of 20 that a wrongly accepted continue could add to.
        GameDirector& director = startLevel(levelText("[]", "[0,20,0,10,20]"));
        ASSERT_TRUE(stepUntil(director, [&] { return log.count(Msg_GameOver) == 1; }));
        ASSERT_TRUE(log.last<MsgGameOver>(Msg_GameOver)->victory);
        // Taken after the end of the level, so the bonus has already dealt with leftover moves and
        // only a continue could change the count.
        const int32_t steps = director.getRemainStep();
        director.increaseStepToContinue(3);
        director.reborn({{ProfitItem_AddStep2, 1}});
        director.increaseTimeToContinue(10);
        EXPECT_EQ(director.MatchState(), GameState_None);
        EXPECT_EQ(director.getRemainStep(), steps);
        director.exitGame();
    });
}

// Moves added by a script saturate instead of wrapping around.
TEST(GameDirector, AddedMovesSaturateAtTheLargestCount) {
    onFreshThread([] {
        BusLog log;
        GameDirector& director = startLevel(kStepLevel);
        ASSERT_TRUE(stepUntil(director, [&] { return isState(director, GameState_WaitSwap); }));
        // Called while the level is still running with 20 moves left, so the plain sum would
        // exceed int32_t. The second call starts from the largest value itself.
        director.increaseStepToContinue(std::numeric_limits<int32_t>::max());
        EXPECT_EQ(director.getRemainStep(), std::numeric_limits<int32_t>::max());
        director.increaseStepToContinue(std::numeric_limits<int32_t>::max());
        EXPECT_EQ(director.getRemainStep(), std::numeric_limits<int32_t>::max());
        director.exitGame();
    });
}

}  // namespace
}  // namespace MatchThree::test
