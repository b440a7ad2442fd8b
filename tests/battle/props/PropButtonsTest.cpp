#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/lua/LuaMananger.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/props/PropUseControl.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputTypes.h"
#include "platform/ui/UIComponentTypes.h"
#include "platform/ui/events/EventSystem.h"

namespace {

using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::Not;

// The game's own scripts at a window: the battle screen's prop buttons under the mouse.
class PropButtonsTest : public battletest::BattleFixture {
protected:
    PropButtonsTest() {
        BattleManager::SetPlayedAtTheWindow(true);
        platform::RegisterUIComponentTypes();  // as the game registers them
    }
    ~PropButtonsTest() override { BattleManager::SetPlayedAtTheWindow(false); }
    void Click(platform::Vector2 at) {
        input_->mouseDown(platform::MouseButton::Left, at);
        Step();
        input_->mouseUp(platform::MouseButton::Left, at);
        Step();
    }
    // The game started, its first battle settled and waiting for the player.
    BattleManager* StartAtTheWindow() {
        GameApp::App().StartGame();
        platform::GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();  // the kept one of the start scene, at the game
        BattleManager* battle = BattleManager::getInstance();
        for (int frame = 0; battle && frame < 900 && !battle->isStateWaitSwap(); ++frame) Step();
        return battle;
    }
    bool Logged(const std::string& end) const {
        const auto lines = log_.texts();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.ends_with(end); });
    }
};

TEST_F(PropButtonsTest, TheHammerButtonArmsDisarmsAndIsChargedWhenTheBoardTakesTheHammer) {
    BattleManager* battle = StartAtTheWindow();
    ASSERT_NE(battle, nullptr);
    const platform::Vector2 hammerButton{130.0f, 560.0f};

    Click(hammerButton);
    EXPECT_TRUE(battle->usingProp);
    EXPECT_TRUE(Logged("[battle] prop 4 armed"));
    Click(hammerButton);  // the button shows through the mask: a second click disarms
    EXPECT_FALSE(battle->usingProp);

    Click(hammerButton);
    Click(battle->GetPeiceScreenPosAt(3, 3));
    EXPECT_FALSE(battle->usingProp);
    Step(120);
    EXPECT_FALSE(Logged("[battle] prop 4 used, 2 left"));  // the stone is still in the air
    Step(60);
    EXPECT_TRUE(Logged("[battle] prop 4 used, 2 left"));
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// The bomb has one use: while the released bomb's fuse burns, its button no longer arms it,
// so the one use cannot be spent twice.
TEST_F(PropButtonsTest, APropInFlightCountsAsUsedSoItsButtonDoesNotArmItAgain) {
    BattleManager* battle = StartAtTheWindow();
    ASSERT_NE(battle, nullptr);
    const platform::Vector2 bombButton{130.0f, 200.0f};

    Click(bombButton);
    ASSERT_TRUE(battle->usingProp);
    Click(battle->GetPeiceScreenPosAt(4, 4));
    EXPECT_FALSE(battle->usingProp);
    Step(60);  // the fuse burns for 3.5 s
    Click(bombButton);
    EXPECT_FALSE(battle->usingProp);
    EXPECT_TRUE(Logged("[battle] prop 7 has no uses left"));
}

}  // namespace
