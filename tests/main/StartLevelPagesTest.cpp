// The start screen's level pages: the road's levels six to a page in a strip that the player
// drags sideways or pages with the arrows; the page view settles on whole pages and names them,
// and a level up to the next one starts it.

#include <gtest/gtest.h>

#include "main/ScreensTestSupport.h"
#include "platform/ui/controls/ScrollRect.h"

namespace {

class StartLevelPagesTest : public screenstest::ScreensFixture {
protected:
    // The strip's view: 640 pixels wide at (640, 560), over four pages of six levels (23 levels).
    static constexpr float kViewY = 560.0f;

    // The drag starts with a first short step past the drag threshold; the content follows
    // the pointer from there.
    void Drag(float fromX, float startX, float toX) {
        input_->mouseDown(platform::MouseButton::Left, {fromX, kViewY});
        Step();
        input_->mouseMove({startX, kViewY});
        Step();
        for (int i = 1; i <= 4; ++i) {
            input_->mouseMove({startX + (toX - startX) * static_cast<float>(i) / 4.0f, kViewY});
            Step();
        }
        input_->mouseUp(platform::MouseButton::Left, {toX, kViewY});
        Step();
    }
    void ClickAt(float x, float y) {
        input_->mouseDown(platform::MouseButton::Left, {x, y});
        Step();
        input_->mouseUp(platform::MouseButton::Left, {x, y});
        Step(2);
    }
    static float Position() {
        return platform::GameObject::Find("Canvas/LevelPages/view")->GetComponent<platform::ScrollRect>()->normalizedPosition().x;
    }
};

TEST_F(StartLevelPagesTest, ADragSettlesOnTheNearestPageTheArrowsPageAndOnlyUnlockedLevelsStart) {
    BattleManager::SetPlayedAtTheWindow(true);
    StartGame();
    Step(2);
    EXPECT_EQ(Shown("LevelPages/Page"), "Page 1 of 4");
    EXPECT_EQ(Shown("LevelPages/view/content/LevelPage/Level1/Text"), "1");
    EXPECT_FLOAT_EQ(Position(), 0.0f);

    // 400 of the 1,920 scrollable pixels: nearest to the second page (a third of the way).
    Drag(660.0f, 640.0f, 240.0f);
    EXPECT_EQ(Shown("LevelPages/Page"), "Page 2 of 4");
    Step(20);  // the glide takes a quarter of a second
    EXPECT_FLOAT_EQ(Position(), 1.0f / 3.0f);

    ClickAt(990.0f, kViewY);  // the next arrow
    EXPECT_EQ(Shown("LevelPages/Page"), "Page 3 of 4");
    EXPECT_FLOAT_EQ(Position(), 2.0f / 3.0f);
    ClickAt(290.0f, kViewY);  // back twice
    ClickAt(290.0f, kViewY);
    EXPECT_EQ(Shown("LevelPages/Page"), "Page 1 of 4");

    ClickAt(640.0f - 157.5f, kViewY);  // level 2: locked until level 1 is cleared
    EXPECT_TRUE(Logged("[start] level 2 is locked"));
    EXPECT_FALSE(Logged("[screens] battle"));
    ClickAt(640.0f - 262.5f, kViewY);  // level 1
    EXPECT_TRUE(StepUntilLogged("[screens] battle", 10));
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
