#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/lua/LuaMananger.h"
#include "battle/view/BattleTestSupport.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/ui/events/EventSystem.h"
#include "world/town/MainTown.h"

namespace {

using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// The build's main script, run by the app's Lua host: after the town (whose level building leads
// on) it enters a battle that the engine's move chooser plays to its end, shows the result,
// returns to the start screen and enters the next level.
class MainScriptTest : public battletest::BattleFixture {
protected:
    // The start screen's logo and title, kept over scene loads as the start scene keeps them.
    MainScriptTest() {
        platform::GameObject* canvas = platform::GameObject::Create("Canvas");
        platform::GameObject::DontDestroyOnLoad(canvas);
        platform::GameObject::Create("Logo", canvas);
        platform::GameObject::Create("Title", canvas)->AddComponent<platform::TextRenderer>();
    }
    // Asked every frame: reads the captured lines in place.
    bool Logged(const std::string& part) const {
        const auto& lines = log_.lines();
        return std::any_of(lines.begin(), lines.end(), [&](const auto& line) { return line.second.find(part) != std::string::npos; });
    }
    std::string TitleText() const {
        const platform::GameObject* title = platform::GameObject::Find("Canvas/Title");
        const auto* text = title ? title->GetComponent<platform::TextRenderer>() : nullptr;
        return text ? text->text() : std::string("(no title)");
    }
};

TEST_F(MainScriptTest, TheMainScriptEntersABattleAndPlaysItToTheEnd) {
    // Level 1 on a small board cut to one move, so its battle ends soon.
    auto level = nlohmann::json::parse(battletest::FixtureLevel("quick_win.json"));
    level["missionLimit"][1] = 1;
    BattleManager::InjectDebugLevelInfo(0, 1, level.dump());
    LuaMananger* host = GameApp::App().LuaMgr();
    host->RunLaunchHelper();
    host->ReleaseLaunchHelper();
    GameApp::App().StartGame();  // the sprite list, then the main script
    EXPECT_TRUE(Logged("[town] entered"));
    // Without a window the town tours itself and its level building leads on to the battle.
    for (int frame = 0; frame < 600 && !BattleManager::getInstance(); ++frame) Step();
    ASSERT_NE(BattleManager::getInstance(), nullptr);
    EXPECT_THAT(log_.texts(), Contains(EndsWith("[battle] entered level 1 (type 0, battle type 1)")));

    for (int frame = 0; frame < 20000 && !Logged("[main] result:"); ++frame) Step();
    ASSERT_TRUE(Logged("[main] result:"));
    // The result stays over the board a moment.
    EXPECT_THAT(TitleText(), ::testing::AnyOf(HasSubstr("Level complete!"), HasSubstr("Out of moves")));
    ASSERT_NE(BattleManager::getInstance(), nullptr);
    for (int frame = 0; frame < 400 && !Logged("[main] level 1 over"); ++frame) Step();
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("[main] level 1 over: victory=")));
    EXPECT_EQ(BattleManager::getInstance(), nullptr);
    // Back at the start, which names the next level and enters it (without a window, by itself).
    EXPECT_EQ(TitleText(), "Click to play covers");
    Step(70);
    EXPECT_TRUE(Logged("[battle] entered level 101 (type 0, battle type 1)"));
    EXPECT_NE(BattleManager::getInstance(), nullptr);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// At a window the player plays: the chooser makes no move, the battle takes the touch manager's
// events, and after its game over and result the start screen waits for a click to enter the next
// level.
TEST_F(MainScriptTest, AtAWindowThePlayerPlaysAndTheLevelIsEnteredAgainAfterItsEnd) {
    BattleManager::SetPlayedAtTheWindow(true);
    struct Reset {
        ~Reset() { BattleManager::SetPlayedAtTheWindow(false); }
    } reset;
    // The start scene's event system, kept over scene loads, delivers the player's clicks.
    platform::GameObject* events = platform::GameObject::Create("EventSystem");
    events->AddComponent<platform::EventSystem>();
    platform::GameObject::DontDestroyOnLoad(events);
    GameApp::App().StartGame();
    // The player clicks the town's level building, which leads on to the battle.
    Step(2);
    EXPECT_EQ(BattleManager::getInstance(), nullptr);
    const MainTown* town = platform::GameObject::Find("Town")->GetComponent<MainTown>();
    const platform::Vector2 levels = town->GetBuildingScreenPosition(1);
    input_->mouseDown(platform::MouseButton::Left, levels);
    Step();
    input_->mouseUp(platform::MouseButton::Left, levels);
    for (int frame = 0; frame < 300 && !BattleManager::getInstance(); ++frame) Step();
    ASSERT_NE(BattleManager::getInstance(), nullptr);
    EXPECT_EQ(BattleManager::getInstance()->registerCount, 1);
    Step(120);
    EXPECT_EQ(MatchThree::GameDirector::getInstance()->getMoveStep(), 0);  // nobody moved for the player
    const platform::Vector2 cell = BattleManager::getInstance()->GetPeiceScreenPosAt(1, 1);
    input_->mouseDown(platform::MouseButton::Left, cell);
    Step();
    input_->mouseUp(platform::MouseButton::Left, cell);
    Step();
    EXPECT_TRUE(BattleManager::getInstance()->isExistSelectTage());  // the mouse reaches the board

    // The level ends (as a lost one would); after its result the start screen waits for a click.
    auto over = std::make_shared<MatchThree::MsgGameOver>();
    MatchThree::MsgDispatch::getInstance().postMsg(MatchThree::Msg_GameOver, over);
    Step(200);
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("[main] level 1 over: victory=")));
    EXPECT_EQ(BattleManager::getInstance(), nullptr);
    Step(120);
    EXPECT_FALSE(Logged("[battle] entered level 101"));
    const platform::Vector2 anywhere{640.0f, 360.0f};
    input_->mouseDown(platform::MouseButton::Left, anywhere);
    Step();
    input_->mouseUp(platform::MouseButton::Left, anywhere);
    Step(2);
    EXPECT_TRUE(Logged("[battle] entered level 101"));
    ASSERT_NE(BattleManager::getInstance(), nullptr);
    EXPECT_EQ(BattleManager::getInstance()->registerCount, 1);
    EXPECT_EQ(MatchThree::GameDirector::getInstance()->getMoveStep(), 0);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// The main script's start sound comes from the generated tones of the "sounds" bundle.
TEST_F(MainScriptTest, TheMainScriptStartsWithAToneOfTheSoundsBundle) {
    GameApp::App().StartGame();
    std::vector<std::string> played;
    for (const auto& call : mixer_->callsOf(platform::NullAudioBackend::Call::Play)) played.push_back(call.clip);
    EXPECT_EQ(played, std::vector<std::string>{"battle_start"});
    EXPECT_EQ(mixer_->callsOf(platform::NullAudioBackend::Call::Decode).size(), 1u);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
