// The battle's head-up display on the levels a level file can hold: no missions, more targets
// than fit, move limits of 0 (no limit), 1 and 1,000,000, a time limit. It shows what is valid with a clear
// fallback and nothing is thrown through a frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "main/ScreensTestSupport.h"
#include "platform/render/components/Camera.h"

#include <cmath>

namespace {

class BattleHudTest : public screenstest::ScreensFixture {
protected:
    BattleHudTest() { BattleManager::SetPlayedAtTheWindow(true); }
    // Level 1 with the given missions and limit, entered from the start screen (the game
    // started on the first call).
    void Enter(const nlohmann::json& missions, const nlohmann::json& limit) {
        auto level = nlohmann::json::parse(battletest::FixtureLevel("quick_win.json"));
        level["mission"] = missions;
        level["missionLimit"] = limit;
        BattleManager::InjectDebugLevelInfo(0, 1, level.dump());
        if (!started_) StartGame();
        started_ = true;
        Step(2);
        Click("StartMenu/Play");
        Step(3);
    }
    bool started_ = false;
    // The mission rows' counts, in order.
    static std::vector<std::string> Counts() {
        std::vector<std::string> counts;
        platform::GameObject* holder = platform::GameObject::Find("Canvas/BattleHud/Missions");
        for (std::size_t i = 0; holder && i < holder->childCount(); ++i)
            counts.push_back(holder->GetChild(i)->FindChild("Count")->GetComponent<platform::Text>()->text());
        return counts;
    }
};

TEST_F(BattleHudTest, TheDisplayShowsTheLevelsLimitsScoreAndGoals) {
    struct Case {
        const char* name;
        nlohmann::json missions, limit;
        std::string limitText, limitName, more;
        std::vector<std::string> counts;
    };
    nlohmann::json forty = nlohmann::json::array();
    for (int type = 1; type <= 40; ++type) forty.insert(forty.end(), {type, 2});
    const std::vector<Case> cases = {
        {"two goals", {1, 3, 2, 5}, {0, 3, 1000, 3000, 6000}, "3", "Moves left", "", {"3", "5"}},
        {"no goals", nlohmann::json::array(), {0, 3, 1000, 3000, 6000}, "3", "Moves left", "No goals: reach the score", {}},
        {"forty goals", forty, {0, 3, 1000, 3000, 6000}, "3", "Moves left", "and 28 more goals",
         std::vector<std::string>(12, "2")},
        {"one move", {1, 3}, {0, 1, 1000, 3000, 6000}, "1", "Moves left", "", {"3"}},
        {"no limit", {1, 3}, {0, 0, 1000, 3000, 6000}, "-", "No limit", "", {"3"}},
        {"a million moves", {1, 3}, {0, 1000000, 1000, 3000, 6000}, "1,000,000", "Moves left", "", {"3"}},
        {"ninety seconds", {1, 3}, {90, 0, 1000, 3000, 6000}, "1:30", "Time left", "", {"3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(c.missions, c.limit);
        ASSERT_NE(BattleManager::getInstance(), nullptr);
        EXPECT_EQ(Shown("BattleHud/Level"), "Level 1");
        EXPECT_EQ(Shown("BattleHud/LimitName"), c.limitName);
        EXPECT_EQ(Shown("BattleHud/Limit"), c.limitText);
        EXPECT_EQ(Shown("BattleHud/Score"), "0");
        EXPECT_EQ(Shown("BattleHud/Stars"), "---   1,000 / 3,000 / 6,000");
        EXPECT_EQ(Shown("BattleHud/More"), c.more);
        EXPECT_EQ(Counts(), c.counts);
        Back();
        for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
        log_.clear();
    }
}

// The counts fall as the engine reports the collected pieces, and the moves as they are used.
TEST_F(BattleHudTest, TheCountsFallAsTheBattleGoesOn) {
    Enter({1, 3}, {0, 3, 1000, 3000, 6000});
    auto* director = MatchThree::GameDirector::getInstance();
    for (int frame = 0; frame < 3000 && director->getMoveStep() == 0; ++frame) {
        if (BattleManager::getInstance()->isStateWaitSwap() && director->isCurrrentSwapPiecesEnable()) director->operateWithAI();
        Step();
    }
    Step(120);
    EXPECT_EQ(Shown("BattleHud/Limit"), std::to_string(director->getRemainStep()));
    EXPECT_NE(Shown("BattleHud/Limit"), "3");
    EXPECT_NE(Shown("BattleHud/Score"), "0");
    const int collected = director->getMissionProgress().empty() ? 0 : director->getMissionProgress().begin()->second;
    const std::string left = collected >= 3 ? "done" : std::to_string(3 - collected);
    EXPECT_EQ(Counts(), std::vector<std::string>{left});
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// Collect flights aim at the goal's icon in the display: the first row's icon sits at screen
// point (999, 364) (the goals' column about x 1120 and its first row at the top); a mission
// without a row keeps the origin.
TEST_F(BattleHudTest, CollectFlightsAimAtTheGoalsIcon) {
    Enter({1, 3}, {0, 3, 1000, 3000, 6000});
    const platform::Camera* camera = platform::Camera::main();
    ASSERT_NE(camera, nullptr);
    LuaBattleActions& actions = BattleManager::getInstance()->GetLuaBattleActions();
    const platform::Vector3 aim = actions.GetMissionTargetPosition(MatchThree::Mission_ColorA);
    const platform::Vector3 icon = camera->ScreenToWorldPoint({999.0f, 364.0f, 0.0f});
    EXPECT_NEAR(aim.x, icon.x, 1e-3f);
    EXPECT_NEAR(aim.y, icon.y, 1e-3f);
    EXPECT_GT(std::abs(aim.x) + std::abs(aim.y), 0.5f);
    EXPECT_EQ(actions.GetMissionTargetPosition(MatchThree::Mission_Ice), (platform::Vector3{}));
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
