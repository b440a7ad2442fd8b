#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/audio/AudioManager.h"
#include "app/audio/AudioPlayer.h"
#include "battle/props/PropsFixture.h"
#include "battle/view/props/PropMask.h"
#include "engine/foundation/MatchDataPool.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Texture.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace MatchThree;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class PropUseTest : public propstest::PropsFixture {
protected:
    // The frame as drawn now.
    std::shared_ptr<platform::Texture> Screenshot() {
        const std::string path = (std::filesystem::path(::testing::TempDir()) / "props_frame.png").string();
        platform::RenderSystem::Of(engine_)->renderer().saveScreenshot(path);
        return platform::Texture::loadFile(path);
    }
    static platform::Color At(const platform::Texture& image, platform::Vector2 screen) {
        // Screen points count from the bottom, image rows from the top.
        return image.pixel(static_cast<int32_t>(screen.x), image.height() - 1 - static_cast<int32_t>(screen.y));
    }
    static float Brightness(platform::Color c) { return c.r + c.g + c.b; }
    // The world positions of the active root objects of that name.
    std::vector<platform::Vector3> RootsNamed(const std::string& name) {
        std::vector<platform::Vector3> found;
        for (const auto& root : engine_.scenes().activeScene().roots())
            if (root->name() == name && root->activeSelf() && !root->IsDestroyed()) found.push_back(root->transform().position());
        return found;
    }
    const PropMask& Mask() const { return *Props().Mask(); }
};

TEST_F(PropUseTest, ArmingDimsAllButTheBoardCellsAndTheButtonAndASecondTapDisarms) {
    Enter();
    const platform::Vector2 cell = battle_->GetPeiceScreenPosAt(4, 4);
    const platform::Vector2 beside{1120.0f, 300.0f};  // right of the board
    const platform::Vector2 button{130.0f, 560.0f};   // where the script puts the prop's button
    // A white screen under the mask (the battle scene of the test has no camera of its own).
    platform::GameObject* backdrop = platform::GameObject::Create("Backdrop");
    backdrop->AddComponent<platform::Canvas>();
    platform::GameObject* white = platform::GameObject::Create("White", backdrop);
    platform::RectOf(*white).SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    platform::RectOf(*white).SetSizeDelta({0.0f, 0.0f});
    white->AddComponent<platform::Image>();
    Step();
    const auto before = Screenshot();

    battle_->clickUseProp(PropId_Hammer, true);
    EXPECT_TRUE(battle_->usingProp);
    EXPECT_EQ(Props().UsingPropID(), PropId_Hammer);
    ASSERT_NE(Props().Mask(), nullptr);
    EXPECT_TRUE(Mask().IsShown());
    EXPECT_EQ(Mask().ShownWindowCount(), 81u);
    Step();
    const auto armed = Screenshot();
    EXPECT_LT(Brightness(At(*armed, beside)), 0.6f * Brightness(At(*before, beside)));
    EXPECT_NEAR(Brightness(At(*armed, cell)), Brightness(At(*before, cell)), 0.05f);
    EXPECT_NEAR(Brightness(At(*armed, button)), Brightness(At(*before, button)), 0.05f);

    // A tap on any prop's button while one is armed disarms it.
    battle_->clickUseProp(PropId_Bomb, true);
    EXPECT_FALSE(battle_->usingProp);
    EXPECT_EQ(Props().UsingPropID(), -1);
    EXPECT_FALSE(Mask().IsShown());

    // Armed without the mask, the prop still takes the next cell.
    battle_->clickUseProp(PropId_Bomb, false);
    EXPECT_TRUE(battle_->usingProp);
    EXPECT_FALSE(Mask().IsShown());
}

TEST_F(PropUseTest, CellsWithoutTilesGetNoWindow) {
    Enter(battletest::SampleLevel("structure.json"));
    std::size_t tiled = 0;
    for (int32_t row = 0; row < MatchDataPool::TotalNumRows; ++row)
        for (int32_t column = 0; column < MatchDataPool::TotalNumColumns; ++column)
            if (Director().tilesExistAtColumnRow(column, row)) ++tiled;
    battle_->clickUseProp(PropId_Hammer, true);
    ASSERT_NE(Props().Mask(), nullptr);
    EXPECT_LT(tiled, static_cast<std::size_t>(MatchDataPool::TotalNumRows * MatchDataPool::TotalNumColumns));
    EXPECT_EQ(Mask().ShownWindowCount(), tiled);
}

TEST_F(PropUseTest, ATouchOffTheBoardLeavesThePropArmed) {
    Enter();
    battle_->clickUseProp(PropId_Hammer, true);
    battle_->touchBegin({1200.0f, 50.0f}, 0.0f);
    battle_->touchEnded({1200.0f, 50.0f}, 0.0f);
    EXPECT_TRUE(battle_->usingProp);
    EXPECT_TRUE(Mask().IsShown());
    EXPECT_TRUE(TouchOn());
}

TEST_F(PropUseTest, TheHammerStrikesWhenItsStoneLandsAndTouchComesBackAfterwards) {
    Enter();
    ASSERT_NE(TouchManager::GetInstance(), nullptr);
    battle_->clickUseProp(PropId_Hammer, true);
    TapCell(1, 4);
    EXPECT_FALSE(battle_->usingProp);
    EXPECT_FALSE(Mask().IsShown());
    EXPECT_FALSE(TouchOn());

    // The slingshot comes up on the side away from a cell left of the centre.
    StepSeconds(0.4f);
    const auto slingshots = RootsNamed("Slingshot");
    ASSERT_EQ(slingshots.size(), 1u);
    EXPECT_FLOAT_EQ(slingshots.front().x, -4.6f);
    StepSeconds(2.0f);
    EXPECT_TRUE(battle_->isStateWaitSwap());  // the engine has not been called yet
    EXPECT_THAT(Used(), IsEmpty());
    StepSeconds(0.2f);
    EXPECT_FALSE(battle_->isStateWaitSwap());
    EXPECT_THAT(Used(), ElementsAre(PropId_Hammer));
    EXPECT_EQ(Lua<int>("counts[4]"), 0);
    StepSeconds(1.3f);
    EXPECT_FALSE(TouchOn());
    StepSeconds(0.2f);
    EXPECT_TRUE(TouchOn());
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(PropUseTest, AHammerTheBoardNoLongerTakesIsNotChargedAndTheLogSaysWhy) {
    Enter();
    battle_->clickUseProp(PropId_Hammer, true);
    TapCell(4, 4);
    StepSeconds(2.3f);
    ASSERT_TRUE(Director().useRandomMatchProp());  // the board is busy with another prop when the stone lands
    ASSERT_FALSE(battle_->isStateWaitSwap());
    StepSeconds(0.4f);
    EXPECT_THAT(Used(), IsEmpty());
    EXPECT_EQ(Lua<int>("counts[4]"), 1);
    EXPECT_THAT(ErrorLines(), Contains(HasSubstr("[battle] prop 4 not used at (4, 4): the board is not waiting for a move")));
}

TEST_F(PropUseTest, RocketsTheEngineRefusesAreNotChargedAndLockNothing) {
    Enter();
    battle_->clickUseProp(PropId_RandomEliminate, true);
    ASSERT_TRUE(Director().useRandomMatchProp());  // the board is busy
    EXPECT_TRUE(Props().tryReleasePropAtColumnRow(0, 0));
    EXPECT_FALSE(battle_->usingProp);
    EXPECT_TRUE(TouchOn());
    EXPECT_THAT(Used(), IsEmpty());
    EXPECT_EQ(Lua<int>("counts[5]"), 1);
    EXPECT_THAT(ErrorLines(), Contains(HasSubstr("[battle] prop 5 not used at (0, 0): the board is not waiting for a move")));
    EXPECT_THAT(ErrorLines(), Contains(HasSubstr("play elimate list null")));
}

TEST_F(PropUseTest, RocketsLandOnTheCellsTheEngineStrikes) {
    // What the engine strikes on this board, learnt from a first run of the same level and seed.
    Enter();
    const auto struck = Director().useRandomMatchProp();
    ASSERT_TRUE(struck && !struck->empty());
    std::vector<platform::Vector3> centres;
    for (const CoordinateInt& cell : *struck) {
        const MatchVec2 point = Director().pointForColumnRow(cell.column, cell.row);
        centres.push_back({point.x, point.y, 0.0f});
    }
    Leave();

    Enter();
    battle_->clickUseProp(PropId_RandomEliminate, true);
    TapCell(0, 0);
    EXPECT_THAT(Used(), ElementsAre(PropId_RandomEliminate));  // the engine took it at once
    EXPECT_FALSE(TouchOn());
    StepSeconds(2.05f);  // a second of tips, a second of fall
    const auto rockets = RootsNamed("elimate_fall");
    ASSERT_EQ(rockets.size(), centres.size());
    for (const platform::Vector3& centre : centres) {
        const bool landed = std::any_of(rockets.begin(), rockets.end(), [&](const platform::Vector3& rocket) {
            return std::abs(rocket.x - centre.x) < 0.01f && std::abs(rocket.y - centre.y) < 0.01f;
        });
        EXPECT_TRUE(landed) << "no rocket on (" << centre.x << ", " << centre.y << ")";
    }
    StepSeconds(2.1f);
    EXPECT_TRUE(RootsNamed("elimate_fall").empty());
    EXPECT_TRUE(TouchOn());
}

TEST_F(PropUseTest, TheAcrossPropStrikesOnItsAnimationsEventAndTheBombAfterItsFuse) {
    Enter();
    battle_->clickUseProp(PropId_Across, true);
    TapCell(2, 3);
    // The across animation raises its event 0.4 s in, and the engine is called 0.1 s later.
    StepSeconds(0.7f);
    EXPECT_THAT(Used(), IsEmpty());
    StepSeconds(0.2f);
    EXPECT_THAT(Used(), ElementsAre(PropId_Across));
    EXPECT_FALSE(TouchOn());
    StepSeconds(0.5f);
    EXPECT_TRUE(TouchOn());  // unlocked when the animation completed, 1.3 s after the release
    ASSERT_TRUE(Settle());

    battle_->clickUseProp(PropId_Bomb, true);
    TapCell(5, 5);
    StepSeconds(3.4f);
    EXPECT_TRUE(battle_->isStateWaitSwap());
    EXPECT_THAT(Used(), ElementsAre(PropId_Across));
    StepSeconds(0.2f);
    EXPECT_FALSE(battle_->isStateWaitSwap());
    EXPECT_THAT(Used(), ElementsAre(PropId_Across, PropId_Bomb));
    StepSeconds(1.8f);
    EXPECT_FALSE(TouchOn());
    StepSeconds(0.2f);
    EXPECT_TRUE(TouchOn());
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// A battle left in the middle of a prop's animation gives back what the animation took: touch
// and the music the bomb lowered.
TEST_F(PropUseTest, ABattleLeftDuringTheBombsFuseGivesTouchAndTheMusicBack) {
    Enter();
    AudioManager* audio = GameApp::App().AudioMgr();
    ASSERT_NE(audio, nullptr);
    audio->PlayBGM("battle_start", 0.0f, -1.0f, true);
    StepSeconds(AudioManager::MusicFadeSeconds + 1.0f);  // the clip loads and fades in
    const auto musicVolume = [audio] { return audio->BackgroundMusicPlayer()->Volume(); };
    const float full = audio->MusicVolume();
    ASSERT_NEAR(musicVolume(), full, 1e-4f);
    battle_->clickUseProp(PropId_Bomb, true);
    TapCell(4, 4);
    StepSeconds(1.0f);
    EXPECT_FALSE(TouchOn());
    EXPECT_NEAR(musicVolume(), 0.6f * full, 1e-4f);
    Leave();
    EXPECT_TRUE(TouchOn());
    EXPECT_NEAR(musicVolume(), full, 1e-4f);
}

// An engine that finds no cell for the rockets: nothing falls, nothing is locked, nothing stays.
TEST_F(PropUseTest, RocketsWithoutATargetShowNothingAndLockNothing) {
    Enter();
    Props().playElimateAni(std::vector<CoordinateInt>{});
    EXPECT_TRUE(TouchOn());
    EXPECT_THAT(RootsNamed("elimate"), IsEmpty());
    StepSeconds(1.5f);
    EXPECT_TRUE(TouchOn());
}

// Released props count as in flight until they strike, whatever the engine then says.
TEST_F(PropUseTest, AReleasedPropIsInFlightUntilItsStrike) {
    Enter();
    battle_->clickUseProp(PropId_Hammer, true);
    TapCell(4, 4);
    EXPECT_EQ(Lua<int>("BattleManager.getInstance():propUsesInFlight(4)"), 1);
    EXPECT_THAT(Used(), IsEmpty());
    StepSeconds(2.7f);  // the stone has landed
    EXPECT_EQ(Lua<int>("BattleManager.getInstance():propUsesInFlight(4)"), 0);
    EXPECT_THAT(Used(), ElementsAre(PropId_Hammer));
}

}  // namespace
