#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "battle/view/props/PropUseControl.h"
#include "engine/turn/GameDirector.h"
#include "main/ScreensTestSupport.h"
#include "platform/input/InputTypes.h"

namespace {

using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::Not;

// The game's own scripts at a window: the battle screen's prop buttons under the mouse.
class PropButtonsTest : public screenstest::ScreensFixture {
protected:
    PropButtonsTest() { BattleManager::SetPlayedAtTheWindow(true); }
    using ScreensFixture::Click;
    // The first battle, entered with the Play button and settled, waiting for the player.
    BattleManager* StartAtTheWindow() {
        StartGame();
        Step(2);
        Click("StartMenu/Play");
        BattleManager* battle = BattleManager::getInstance();
        for (int frame = 0; battle && frame < 900 && !battle->isStateWaitSwap(); ++frame) Step();
        return battle;
    }
    void Click(platform::Vector2 at) {
        input_->mouseDown(platform::MouseButton::Left, at);
        Step();
        input_->mouseUp(platform::MouseButton::Left, at);
        Step();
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
