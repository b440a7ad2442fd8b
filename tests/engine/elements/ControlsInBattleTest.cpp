// Element controls inside a running battle: what they hand to the turn director, the match
// control's effect timeline and the task control.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/kinds/ItemJellyBomb.h"
#include "engine/elements/controls/ChocolateControl.h"
#include "engine/elements/controls/FishControl.h"
#include "engine/elements/controls/JellyBombControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/turn/DirectorTestSupport.h"
#include "engine/turn/MatchControl.h"
#include "engine/turn/MatchEffectDelay.h"
#include "engine/turn/TaskControl.h"

namespace MatchThree::test {
namespace {

std::string sampleLevel(const std::string& name) {
    std::ifstream file(std::string(M3_RES_DIR) + "/levels/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

template <typename Control>
std::shared_ptr<Control> findControl(GameDirector& director) {
    for (const auto& control : director.getControlerList())
        if (auto typed = std::dynamic_pointer_cast<Control>(control)) return typed;
    return nullptr;
}

TEST(ControlsInBattle, EachChocolateSpreadRaisesTheRemoveAllTarget) {
    onFreshThread([] {
        // The sample's chocolate, with the mission to clear all of it.
        std::string text = sampleLevel("chocolate.json");
        const std::string mission = "\"mission\": [11, 12]";
        ASSERT_NE(text.find(mission), std::string::npos);
        text.replace(text.find(mission), mission.size(), "\"mission\": [11, 999]");
        GameDirector& director = startLevel(text);
        auto chocolate = findControl<ChocolateControl>(director);
        ASSERT_TRUE(chocolate);
        const int32_t before = *director.getMissionTarget().get(Mission_Chocolate);
        BusLog log;
        chocolate->happenConsumeStep();
        ASSERT_TRUE(chocolate->afterHandleComplete());
        ASSERT_GE(log.count(Msg_ChocolateSpread), 1);
        EXPECT_EQ(*director.getMissionTarget().get(Mission_Chocolate), before + log.count(Msg_ChocolateSpread));
        director.exitGame();
    });
}

TEST(ControlsInBattle, AJellyBombLaysJamOnlyWhenAllFourCornersHoldJam) {
    onFreshThread([] {
        for (const int corners : {3, 4}) {
            GameDirector& director = startLevel(sampleLevel("jelly.json"));
            auto pool = director.getLevel();
            auto bomb = std::dynamic_pointer_cast<ItemJellyBomb>(pool->getElementList(Ele_JellyBomb)->front());
            const CoordinateInt cells[] = {{bomb->Column, bomb->Row},
                                           {bomb->Column + 1, bomb->Row},
                                           {bomb->Column + 1, bomb->Row - 1},
                                           {bomb->Column, bomb->Row - 1}};
            for (int i = 0; i < corners; ++i) pool->createElementAtColumnRow(cells[i].column, cells[i].row, Ele_Jam, 1);
            bomb->ItemLevel(0);
            auto& timeline = director.getMatchControl()->_effectMatchDelayList;
            const std::size_t queued = timeline.size();
            ASSERT_TRUE(director.getJellyBombControl()->checkJellyBombTrigger());
            ASSERT_EQ(timeline.size(), queued + 1);
            const auto record = std::dynamic_pointer_cast<JellyBombBombMatchDelay>(timeline.back());
            ASSERT_TRUE(record);
            EXPECT_EQ(record->JellyBomb, bomb);
            EXPECT_EQ(record->matchInfo->attackJam, corners == 4) << corners;
            director.exitGame();
        }
    });
}

TEST(ControlsInBattle, AFishOnAJellyBombMarksItsOtherCellsUntilTheFlightEnds) {
    onFreshThread([] {
        GameDirector& director = startLevel(sampleLevel("jelly.json"));
        auto pool = director.getLevel();
        auto bomb = pool->getElementList(Ele_JellyBomb)->front();
        FishControl* fish = director.getMatchControl()->getFishControl();
        ASSERT_NE(fish, nullptr);
        auto task = director.getTaskControl();
        const std::size_t tasks = task->changeStateTaskList.size();
        fish->strikeTargetPos(bomb->Column, bomb->Row, 0.6f);
        EXPECT_TRUE(pool->getExistStateAtColumnRow(bomb->Column + 1, bomb->Row - 1, ChessBoardState_SingleMatch));
        EXPECT_EQ(task->changeStateTaskList.size(), tasks + 3) << "one release per other cell";
        task->update(0.7f);
        EXPECT_FALSE(pool->getExistStateAtColumnRow(bomb->Column + 1, bomb->Row - 1, ChessBoardState_SingleMatch));
        EXPECT_TRUE(pool->getExistStateAtColumnRow(bomb->Column, bomb->Row, ChessBoardState_SingleMatch))
            << "the target's own mark goes when the fish lands";
        director.exitGame();
    });
}

// Outside the immediate mode a broken egg hatches only when the turn has settled: the director
// asks for it at the turn's end, once, and the turn goes on to the next wait for a swap.
TEST(ControlsInBattle, AtATurnEndTheDirectorHatchesABrokenEgg) {
    onFreshThread([] {
        GameDirector& director = startLevel(sampleLevel("eggs.json"));
        ASSERT_TRUE(stepUntil(director, [&] { return director.MatchState() == GameState_WaitSwap; }));
        auto egg = std::dynamic_pointer_cast<ItemEgg>(director.getLevel()->getElementList(Ele_Egg)->front());
        ASSERT_TRUE(egg);
        egg->NeedBrood = true;
        BusLog log;
        // A script puts the engine back into matching on the settled board.
        director.MatchState(GameState_Matching);
        ASSERT_TRUE(stepUntil(director, [&] { return log.count(Msg_IntoNextTurn) == 1; }));
        EXPECT_EQ(log.count(Msg_ItemEggBrood), 1);
        EXPECT_FALSE(egg->NeedBrood);
        EXPECT_LT(std::find(log.types.begin(), log.types.end(), Msg_ItemEggBrood),
                  std::find(log.types.begin(), log.types.end(), Msg_IntoNextTurn));
        director.exitGame();
    });
}

// Two jelly bombs worn down by hits in the same turn explode at the turn's end, one per settled
// board: the second waits for the first explosion and its refill, and only then is the turn done.
TEST(ControlsInBattle, JellyBombsWornDownInOneTurnExplodeAtItsEndOneAfterTheOther) {
    onFreshThread([] {
        // The shipped tuning (its drop speeds fit the drop model it picks), and the sample's bombs
        // and cake with a mission their blasts cannot finish.
        std::istringstream tuning(readFile(std::filesystem::path(M3_RES_DIR) / "json" / "MatchThreeConfig.yaml"));
        MatchConfig::Cof_SetConfigData(tuning);
        std::string text = sampleLevel("jelly.json");
        const std::string mission = "\"mission\": [9, 10]";
        ASSERT_NE(text.find(mission), std::string::npos);
        text.replace(text.find(mission), mission.size(), "\"mission\": [1, 999]");
        GameDirector& director = startLevel(text);
        ASSERT_TRUE(stepUntil(director, [&] { return director.MatchState() == GameState_WaitSwap; }));
        auto pool = director.getLevel();
        const std::vector<std::shared_ptr<ItemJellyBomb>> bombs = {
            std::dynamic_pointer_cast<ItemJellyBomb>(pool->getElementList(Ele_JellyBomb)->front()),
            std::dynamic_pointer_cast<ItemJellyBomb>(pool->getElementList(Ele_JellyBomb)->back())};
        ASSERT_TRUE(bombs[0] && bombs[1] && bombs[0] != bombs[1]);
        ASSERT_EQ(bombs[0]->Row, 5);
        ASSERT_EQ(bombs[1]->Row, 5);
        // As after seven hits each: one more wears a bomb out.
        for (const auto& bomb : bombs) bomb->ItemLevel(1);
        // Every piece rests and every other cell holds an element in the piece's place.
        const auto settled = [&] {
            for (int32_t c = 0; c < 9; ++c)
                for (int32_t r = 0; r < 9; ++r) {
                    const auto pieces = pool->getPiecesWithPos(c, r);
                    if (pieces ? pieces->DropState != DropState_None || pieces->MatchState != MatchState_None
                               : !pool->_items(c, r) || !pool->_items(c, r)->getPiecesOrderItem())
                        return false;
                }
            return true;
        };
        BusLog log;
        const auto starts = [&] { return log.count(Msg_JellyBombBombStart); };
        director.useHorPropAtRow(5);
        ASSERT_TRUE(stepUntil(director, [&] { return bombs[0]->ItemLevel() == 0 && bombs[1]->ItemLevel() == 0; }));
        EXPECT_EQ(starts(), 0) << "a worn-out bomb waits for the turn's end";

        ASSERT_TRUE(stepUntil(director, [&] { return starts() == 1; }, 60000));
        EXPECT_EQ(log.last<MsgJellyBombBombStart>(Msg_JellyBombBombStart)->realityJellyBomb, bombs[0]);
        EXPECT_TRUE(settled()) << "the row's strike and its refill are over";
        EXPECT_EQ(pool->getElementCount(Ele_JellyBomb), 1) << "the second bomb waits";
        EXPECT_TRUE(pool->isGlobalSwapLocked());
        EXPECT_EQ(log.count(Msg_IntoNextTurn), 0);

        ASSERT_TRUE(stepUntil(director, [&] { return starts() == 2; }, 60000));
        EXPECT_EQ(log.last<MsgJellyBombBombStart>(Msg_JellyBombBombStart)->realityJellyBomb, bombs[1]);
        EXPECT_TRUE(settled()) << "the first explosion and its refill are over";
        EXPECT_TRUE(pool->getPiecesWithPos(bombs[0]->Column, bombs[0]->Row)) << "the first bomb's cells are refilled";
        EXPECT_EQ(log.count(Msg_IntoNextTurn), 0);

        ASSERT_TRUE(stepUntil(director, [&] { return log.count(Msg_IntoNextTurn) == 1; }, 60000));
        EXPECT_EQ(starts(), 2);
        EXPECT_EQ(pool->getElementCount(Ele_JellyBomb), 0);
        EXPECT_FALSE(pool->isGlobalSwapLocked());
        EXPECT_EQ(director.MatchState(), GameState_WaitSwap);
        EXPECT_TRUE(settled());
        director.exitGame();
    });
}

// Conveyors run at the end of a turn that spent a move: a prop's turn leaves them where they are.
TEST(ControlsInBattle, ConveyorsRunAfterASwapButNotAfterAPropTurn) {
    onFreshThread([] {
        GameDirector& director = startLevel(sampleLevel("structure.json"));
        const auto waitsAfterTurns = [&](const BusLog& log, int turns) {
            return stepUntil(director, [&] { return director.MatchState() == GameState_WaitSwap && log.count(Msg_IntoNextTurn) == turns; });
        };
        ASSERT_TRUE(stepUntil(director, [&] { return director.MatchState() == GameState_WaitSwap; }));
        BusLog log;
        director.useHorPropAtRow(6);
        ASSERT_TRUE(waitsAfterTurns(log, 1));
        EXPECT_EQ(log.count(Msg_ItemTransBoard), 0) << "a prop's turn";
        director.operateWithAI();
        ASSERT_TRUE(waitsAfterTurns(log, 2));
        EXPECT_GE(log.count(Msg_ItemTransBoard), 1) << "a swap's turn";
        director.exitGame();
    });
}

}  // namespace
}  // namespace MatchThree::test
