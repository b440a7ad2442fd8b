/*
 * Drives eggs, safe boxes and lamps with the engine's own hammer strikes and checks that levels,
 * animations, sounds and pooled objects follow. A test enters a level, starts the battle, looks an
 * element up and strikes its cell until it hatches or is used up. A listener on the message bus
 * stands behind the views, so the size of a hatch can be compared with the bullets they have
 * already sent out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/elements/ElementTestSupport.h"
#include "battle/elements/hatchers/ElementLampControl.h"
#include "engine/turn/GameDirector.h"
#include "platform/anim/Animator.h"
#include "engine/foundation/messages/ElementMessages.h"

namespace {

using namespace MatchThree;
using ::testing::ElementsAre;

// Hears the hatches the engine reports, after the views (it joins the bus after them), and
// notes how many bullets were out at that moment.
class HatchProbe : public MsgDispatchDelegate {
public:
    // A hatch message of an unexpected class is noted as -1, which fails the later check for more
    // than 0 instead of going unnoticed.
    void receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) override {
        if (type != Msg_ItemEggBrood) return;
        const auto* brood = dynamic_cast<const MsgItemEggBrood*>(msg.get());
        replaced.push_back(brood ? static_cast<int32_t>(brood->replaceList.size()) : -1);
        bulletsOut.push_back(elementtest::ElementHitsFixture::OutCount("fx_element_egg_bullet"));
    }
    std::vector<int32_t> replaced;
    std::vector<int32_t> bulletsOut;
};

// The engine's own hits, by the hammer prop, on the board of a sample level.
class EngineHitsTest : public elementtest::ElementHitsFixture {
protected:
    // Strikes the cell once the engine waits for a swap, then lets the strike play out.
    void Hammer(int32_t column, int32_t row) {
        auto* director = GameDirector::getInstance();
        // The strike is held back until both the battle and the director accept a swap. The wait
        // ends after 600 frames, so a board that never settles cannot hang the test.
        for (int frame = 0; frame < 600 && !(battle_->isStateWaitSwap() && director->isCurrrentSwapPiecesEnable()); ++frame) Step();
        director->useHammerItem(column, row);
        Step(60);
    }
};

TEST_F(EngineHitsTest, HammeringAnEggThreeTimesHatchesItWithOneBulletPerPieceItReplaces) {
    Enter(battletest::SampleLevel("eggs.json"));
    battle_->StartBattle();
    HatchProbe probe;
    MsgDispatch::getInstance().registMsgReceive(&probe);
    const auto egg = FirstItem(ItemType_Egg);
    ASSERT_TRUE(egg);
    auto* skeleton = ObjectOf(egg)->GetComponent<platform::SkeletonPlayer>();
    // Each strike already plays 60 frames, and the loop ends as soon as a hatch is heard. The loop
    // below allows up to 300 more frames for one that comes later.
    for (int hit = 0; hit < 3 && probe.replaced.empty(); ++hit) Hammer(egg->Column, egg->Row);
    for (int frame = 0; frame < 300 && probe.replaced.empty(); ++frame) Step();
    ASSERT_EQ(probe.replaced.size(), 1u);
    EXPECT_GT(probe.replaced.front(), 0);
    EXPECT_EQ(probe.bulletsOut.front(), probe.replaced.front());
    EXPECT_EQ(Playing(skeleton), "d_over");
    Step(90);
    EXPECT_EQ(OutCount("fx_element_egg_bullet"), 0);
    ASSERT_NE(ObjectOf(egg), nullptr);  // the egg stays for its next round
    EXPECT_EQ(ObjectOf(egg)->GetComponent<platform::SkeletonPlayer>(), skeleton);
    MsgDispatch::getInstance().removeMsgReceive(&probe);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(EngineHitsTest, HammeringASafeBoxOpensItStepByStepWithItsSounds) {
    Enter(battletest::SampleLevel("multicell.json"));
    battle_->StartBattle();
    const auto box = FirstItem(ItemType_SafeBox);
    ASSERT_TRUE(box);
    ASSERT_EQ(box->ItemLevel(), 3);
    // Kept now because the lookup by element gives null once the box is gone, and the pool check
    // at the end still needs the object.
    platform::GameObject* object = ObjectOf(box);
    // One level per strike takes the box from 3 through 2 and 1 to 0.
    for (int hit = 0; hit < 3; ++hit) Hammer(box->Column, box->Row);
    EXPECT_EQ(box->ItemLevel(), 0);
    // The strikes may bring other sounds with them, so the list need only contain these three, in
    // any order.
    EXPECT_THAT(PlayedClips(), ::testing::IsSupersetOf({"sfx_safebox_3_4", "sfx_safebox_2", "sfx_safebox_1"}));
    Step(150);
    EXPECT_EQ(ObjectOf(box), nullptr);
    EXPECT_FALSE(IsOut(object));
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(EngineHitsTest, HammeringALampLightsItThenTakesItOffTheBoard) {
    Enter(battletest::FixtureLevel("lamps.json"));
    battle_->StartBattle();
    const auto lamp = FirstItem(ItemType_Lamp);
    ASSERT_TRUE(lamp);
    platform::GameObject* object = ObjectOf(lamp);
    auto* component = object->GetComponent<ElementItem::Lamp>();
    ASSERT_NE(component, nullptr);
    Hammer(lamp->Column, lamp->Row);
    EXPECT_EQ(lamp->ItemLevel(), 1);
    EXPECT_EQ(component->animator()->currentStateName(), "lamp_lit");
    Hammer(lamp->Column, lamp->Row);
    EXPECT_EQ(lamp->ItemLevel(), 0);
    EXPECT_TRUE(component->ClearEffect()->activeSelf());  // no lamp mission in this level
    Step(60);
    EXPECT_EQ(ObjectOf(lamp), nullptr);
    EXPECT_FALSE(IsOut(object));
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
