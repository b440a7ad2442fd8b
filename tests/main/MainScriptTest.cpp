// The main script's road through the screens: at a window the player clicks from the start
// screen into the battle and back; without one the screens walk it by themselves, a win is kept
// under one key of the key-value store and a loss does not move on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/foundation/messages/ProgressMessages.h"
#include "main/ScreensTestSupport.h"

namespace {

using ::testing::HasSubstr;

class MainScriptTest : public screenstest::ScreensFixture {
protected:
    // Level 1 on the small board: one move (a loss unless that move wins) or three.
    static void InjectLevelOne(int moves) {
        auto level = nlohmann::json::parse(battletest::FixtureLevel("quick_win.json"));
        level["missionLimit"][1] = moves;
        BattleManager::InjectDebugLevelInfo(0, 1, level.dump());
    }
};

TEST_F(MainScriptTest, AtAWindowThePlayerClicksIntoTheBattleAndBackOut) {
    BattleManager::SetPlayedAtTheWindow(true);
    StartGame();
    Step(5);
    EXPECT_EQ(Shown("StartMenu/Level"), "Next: level 1, Level 1");
    EXPECT_EQ(Shown("StartMenu/Progress"), "Levels cleared: 0 of 23");
    EXPECT_EQ(Shown("StartMenu/Status"), "Game server not reachable: playing offline.  Shop server not reachable.");
    Step(120);
    EXPECT_EQ(BattleManager::getInstance(), nullptr);  // nobody clicked: the start screen waits

    Click("StartMenu/Play");
    ASSERT_TRUE(Logged("[battle] entered level 1 (type 0, battle type 1)"));
    ASSERT_NE(BattleManager::getInstance(), nullptr);
    EXPECT_EQ(Shown("BattleHud/Level"), "Level 1");
    EXPECT_EQ(Shown("BattleHud/Limit"), "25");
    Step(120);
    EXPECT_EQ(MatchThree::GameDirector::getInstance()->getMoveStep(), 0);  // nobody moved for the player

    // The back button leaves the level unfinished; Escape on the start screen quits.
    Click("BattleHud/Back");
    EXPECT_TRUE(Logged("[battle] left unfinished"));
    EXPECT_EQ(BattleManager::getInstance(), nullptr);
    EXPECT_EQ(Shown("StartMenu/Level"), "Next: level 1, Level 1");
    EXPECT_EQ(Cleared(), 0);
    Click("StartMenu/Shop");
    EXPECT_EQ(Shown("ShopPanel/Status"), "The shop's server is not reachable: no order server address was given.");
    Back();
    EXPECT_NE(platform::GameObject::Find("Canvas/StartMenu"), nullptr);
    Back();
    EXPECT_TRUE(Logged("[main] quit") || engine_.quitRequested());
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// Without a window: the battle is played to its end, the result shown, and the start screen then
// offers the next level; the progress is one number under one key. The road runs at the step of
// the headless run (--dt 0.1) up to the result.
TEST_F(MainScriptTest, AWonLevelIsKeptAndTheNextOneOffered) {
    InjectLevelOne(3);
    StartGame();
    ASSERT_TRUE(StepUntilLogged("[screens] result", 2000, 0.1f));
    EXPECT_TRUE(Logged("[main] result: victory=true"));
    Step(50);  // the outcome types itself out, a character every 0.05 s
    EXPECT_EQ(Shown("ResultPanel/Title"), "Level complete!");
    EXPECT_THAT(Shown("ResultPanel/Score"), HasSubstr("Score "));
    EXPECT_EQ(Cleared(), 1);
    EXPECT_EQ(BattleManager::getInstance(), nullptr);  // the result hides no live board
    ASSERT_TRUE(StepUntilLogged("[start] next: level 2 (Triggered), 1 cleared", 200));
    EXPECT_EQ(Shown("StartMenu/Level"), "Next: level 2, Triggered");
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(MainScriptTest, ALostLevelDoesNotMoveOnAndRetryPlaysItWithANewSeed) {
    InjectLevelOne(1);
    BattleManager::SetPlayedAtTheWindow(true);
    StartGame();
    Step(2);
    Click("StartMenu/Play");
    ASSERT_NE(BattleManager::getInstance(), nullptr);
    // The one move is used up without the goal: the level is lost.
    auto over = std::make_shared<MatchThree::MsgGameOver>();
    MatchThree::MsgDispatch::getInstance().postMsg(MatchThree::Msg_GameOver, over);
    ASSERT_TRUE(StepUntilLogged("[screens] result", 200));
    Step(50);  // typed out
    EXPECT_EQ(Shown("ResultPanel/Title"), "Out of moves");
    EXPECT_EQ(Cleared(), 0);
    Click("ResultPanel/Retry");
    EXPECT_TRUE(Logged("[battle] entered level 1"));
    EXPECT_TRUE(Logged("[battle] level 1 with seed 2"));  // the first play had seed 1
    Click("BattleHud/Back");
    EXPECT_EQ(Shown("StartMenu/Level"), "Next: level 1, Level 1");
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// The start screen's buttons lead to the town, the tower map, the pull puzzles and the air race,
// and each screen's way back returns to it.
TEST_F(MainScriptTest, TheStartScreenLeadsToTheTownTheMapThePuzzlesAndTheRace) {
    BattleManager::SetPlayedAtTheWindow(true);
    StartGame();
    Step(2);
    Click("StartMenu/Puzzle");
    ASSERT_TRUE(StepUntilLogged("[screens] puzzle", 10));
    EXPECT_NE(platform::GameObject::Find("puzzle_pins"), nullptr);
    Back();
    ASSERT_TRUE(StepUntilLogged("[screens] start", 10));

    Click("StartMenu/Race");
    ASSERT_TRUE(StepUntilLogged("[screens] speedrace", 10));
    const auto* rows = platform::GameObject::Find("Canvas/speedrace_panel/Rows");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->childCount(), 5u);
    EXPECT_EQ(Shown("speedrace_panel/Rows/speedrace_row/Name"), "You");  // the player's own row first
    Back();

    Click("StartMenu/Map");
    ASSERT_TRUE(StepUntilLogged("[map] 23 levels, 0 cleared, scrolled to level 1", 20));
    Back();
    ASSERT_TRUE(StepUntilLogged("[screens] start", 10));

    Click("StartMenu/Town");
    ASSERT_TRUE(StepUntilLogged("[town] entered", 20));
    Back();
    ASSERT_TRUE(StepUntilLogged("[town] left", 10));
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
