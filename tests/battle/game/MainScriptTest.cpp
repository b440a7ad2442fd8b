#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/lua/LuaMananger.h"
#include "battle/view/BattleTestSupport.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "engine/turn/GameDirector.h"

namespace {

using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// The build's main script, run by the app's Lua host: it enters a battle that the engine's move
// chooser plays to its end, then leaves it.
class MainScriptTest : public battletest::BattleFixture {};

TEST_F(MainScriptTest, TheMainScriptEntersABattleAndPlaysItToTheEnd) {
    LuaMananger* host = GameApp::App().LuaMgr();
    host->RunLaunchHelper();
    host->ReleaseLaunchHelper();
    GameApp::App().StartGame();  // the sprite list, then the main script
    ASSERT_NE(BattleManager::getInstance(), nullptr);
    EXPECT_THAT(log_.texts(), Contains(EndsWith("[battle] entered level 1 (type 0, battle type 1)")));

    const auto over = [this] {
        const auto lines = log_.texts();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.find("[main] level 1 over") != std::string::npos; });
    };
    for (int frame = 0; frame < 20000 && !over(); ++frame) Step();
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("[main] level 1 over: victory=")));
    EXPECT_EQ(BattleManager::getInstance(), nullptr);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// At a window the player plays: the chooser makes no move, the battle takes the touch manager's
// events, and after its game over the level is entered again.
TEST_F(MainScriptTest, AtAWindowThePlayerPlaysAndTheLevelIsEnteredAgainAfterItsEnd) {
    BattleManager::SetPlayedAtTheWindow(true);
    struct Reset {
        ~Reset() { BattleManager::SetPlayedAtTheWindow(false); }
    } reset;
    GameApp::App().StartGame();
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

    // The level ends (as a lost one would), and the next frame enters it again.
    const auto entered = [this] {
        const auto lines = log_.texts();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.find("[battle] entered level 1") != std::string::npos; });
    };
    auto over = std::make_shared<MatchThree::MsgGameOver>();
    MatchThree::MsgDispatch::getInstance().postMsg(MatchThree::Msg_GameOver, over);
    Step(3);
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("[main] level 1 over: victory=")));
    EXPECT_EQ(entered(), 2);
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
