#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/lua/LuaMananger.h"
#include "battle/game/MapRoad.h"
#include "battle/view/BattleTestSupport.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/render/components/TextRenderer.h"
#include "platform/ui/events/EventSystem.h"

namespace {

using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// The build's main script, run by the app's Lua host: it opens the level map, whose playable level
// enters a battle that the engine's move chooser plays to its end; it shows the result, returns to
// the map and enters the next level.
class MainScriptTest : public battletest::BattleFixture {
protected:
    // The start screen's logo and title, kept over scene loads as the start scene keeps them.
    MainScriptTest() {
        platform::GameObject* canvas = platform::GameObject::Create("Canvas");
        platform::GameObject::DontDestroyOnLoad(canvas);
        platform::GameObject::Create("Logo", canvas);
        platform::GameObject::Create("Title", canvas)->AddComponent<platform::TextRenderer>();
    }
    int Count(const std::string& part) const {
        const auto& lines = log_.lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.second.find(part) != std::string::npos; }));
    }
    // Clicks the map's playable level.
    void PlayOnTheMap() {
        const auto at = battletest::PlayableLevelOnTheMap(engine_);
        ASSERT_TRUE(at.has_value());
        input_->mouseDown(platform::MouseButton::Left, *at);
        Step();
        input_->mouseUp(platform::MouseButton::Left, *at);
        Step(2);
    }

    battletest::MapProgress progress_;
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
    for (int frame = 0; frame < 300 && !Logged("[battle] entered level"); ++frame) Step();  // the map plays by itself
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
    // Back on the map, which enters the next level (without a window, by itself).
    for (int frame = 0; frame < 300 && Count("[battle] entered level") < 2; ++frame) Step();
    EXPECT_EQ(Count("[map] 23 levels,"), 2);
    EXPECT_EQ(Count("[battle] entered level"), 2);
    EXPECT_NE(BattleManager::getInstance(), nullptr);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// At a window the player plays: the chooser makes no move, the battle takes the touch manager's
// events, and after its game over and result the map waits for a click on its playable level.
TEST_F(MainScriptTest, AtAWindowThePlayerPlaysAndTheLevelIsEnteredAgainAfterItsEnd) {
    BattleManager::SetPlayedAtTheWindow(true);
    struct Reset {
        ~Reset() { BattleManager::SetPlayedAtTheWindow(false); }
    } reset;
    GameApp::App().StartGame();
    platform::GameObject* events = platform::GameObject::Create("EventSystem");  // the kept one of the start scene, at the game
    events->AddComponent<platform::EventSystem>();
    platform::GameObject::DontDestroyOnLoad(events);
    Step(3);
    EXPECT_EQ(BattleManager::getInstance(), nullptr);  // the map waits for the player
    PlayOnTheMap();
    ASSERT_NE(BattleManager::getInstance(), nullptr);
    EXPECT_TRUE(Logged("[battle] entered level 1 (type 0, battle type 1)"));
    EXPECT_EQ(BattleManager::getInstance()->registerCount, 1);
    Step(120);
    EXPECT_EQ(MatchThree::GameDirector::getInstance()->getMoveStep(), 0);  // nobody moved for the player
    const platform::Vector2 cell = BattleManager::getInstance()->GetPeiceScreenPosAt(1, 1);
    input_->mouseDown(platform::MouseButton::Left, cell);
    Step();
    input_->mouseUp(platform::MouseButton::Left, cell);
    Step();
    EXPECT_TRUE(BattleManager::getInstance()->isExistSelectTage());  // the mouse reaches the board

    // The level ends (as a lost one would); after its result the map waits for a click.
    auto over = std::make_shared<MatchThree::MsgGameOver>();
    MatchThree::MsgDispatch::getInstance().postMsg(MatchThree::Msg_GameOver, over);
    Step(200);
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("[main] level 1 over: victory=")));
    EXPECT_EQ(BattleManager::getInstance(), nullptr);
    Step(120);
    EXPECT_EQ(Count("[battle] entered level"), 1);
    PlayOnTheMap();
    EXPECT_EQ(Count("[battle] entered level 1 (type 0, battle type 1)"), 2);  // lost: level 1 again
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
