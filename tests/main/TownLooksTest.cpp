// The town's plain map items take their looks from the game's atlases: the sprite list names the
// atlas, which loads in the background, and each item shows its sprite and gets its box when it
// has arrived.

#include <gtest/gtest.h>

#include "app/resources/SpriteMgr.h"
#include "main/ScreensTestSupport.h"
#include "platform/render/Texture.h"
#include "world/mapitems/MapItem.h"
#include "world/town/MainTown.h"

namespace {

class TownLooksTest : public screenstest::ScreensFixture {};

TEST_F(TownLooksTest, APlainItemsSpriteComesOutOfItsAtlasAndBringsItsBox) {
    BattleManager::SetPlayedAtTheWindow(true);
    StartGame();
    Step(2);
    SpriteMgr::Instance().ClearSprites(true);  // nothing cached: every look has to be loaded
    Click("StartMenu/Town");
    ASSERT_TRUE(StepUntilLogged("[town] entered", 20));
    const auto* town = platform::GameObject::Find("Town")->GetComponent<MainTown>();
    auto* flower = dynamic_cast<MapItem*>(town->GetMapItem(1));
    ASSERT_NE(flower, nullptr);
    EXPECT_EQ(flower->Box(), nullptr) << "the atlas is still on its way";
    for (int frame = 0; frame < 30 && !flower->Box(); ++frame) Step();
    ASSERT_NE(flower->Box(), nullptr);
    const auto& sprite = flower->sprite()->sprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name(), "town_flower");
    EXPECT_EQ(SpriteMgr::Instance().GetCachedSprite("town_flower")->sprite(), sprite);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
