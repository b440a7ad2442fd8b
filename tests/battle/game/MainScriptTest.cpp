#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/lua/LuaMananger.h"
#include "battle/view/BattleTestSupport.h"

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
