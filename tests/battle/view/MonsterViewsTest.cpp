/*
 * Checks two skeletal-animation views, a portrait control that drives several graphics together
 * and a mascot that chooses its own idle gestures. The fixture builds bare objects without
 * skeleton data, and the tests then start animations by name and read back what track 0 plays.
 * Time passes only through Step, at 60 frames a second, so the frame counts are picked to land
 * just before or after a duration ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/view/BattleTestSupport.h"
#include "battle/view/monster/MonsterPlayControl.h"
#include "battle/view/monster/ZarnBattleAniControl.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/components/MeshRenderer.h"

namespace {

class MonsterViewsTest : public battletest::BattleFixture {
protected:
    // A skeletal UI graphic on a new object, under the parent when given.
    static platform::SkeletonGraphic* Graphic(const char* name, platform::GameObject* parent = nullptr) {
        platform::GameObject* object = platform::GameObject::Create(name, parent);
        object->AddComponent<platform::MeshRenderer>();
        auto* graphic = object->AddComponent<platform::SkeletonGraphic>();
        // Even with null data the graphic has a state that accepts animations by name, which is
        // all these tests read.
        graphic->SetSkeletonData(nullptr);
        return graphic;
    }
    static std::string Playing(platform::SkeletonPlayer* skeleton) {
        // With nothing on track 0 this gives an empty string, so a comparison fails instead of
        // dereferencing null.
        const auto entry = skeleton->state().GetCurrent(0);
        return entry ? entry->animationName() : std::string();
    }
    // A mascot whose scene set new_plan before it woke.
    static ZarnBattleAniControl* Mascot(bool newPlan) {
        platform::GameObject* object = platform::GameObject::Create("zarn");
        // Inactive until the flag is set: on an active object the component would wake inside
        // AddComponent, before new_plan has its value.
        object->SetActive(false);
        object->AddComponent<platform::MeshRenderer>();
        object->AddComponent<platform::SkeletonGraphic>()->SetSkeletonData(nullptr);
        auto* mascot = object->AddComponent<ZarnBattleAniControl>();
        mascot->new_plan = newPlan;
        object->SetActive(true);
        return mascot;
    }
};

TEST_F(MonsterViewsTest, ThePortraitPlaysOnEveryGraphicAtOnceAndReturnsToItsRestingLoop) {
    platform::GameObject* portrait = platform::GameObject::Create("npc");
    platform::SkeletonGraphic* head = Graphic("head", portrait);
    platform::SkeletonGraphic* body = Graphic("body", portrait);
    auto* monster = portrait->AddComponent<MonsterPlayControl>();
    // The control sits on the parent, while the graphics it gathers are on the two children made
    // before it.
    ASSERT_EQ(monster->Graphics().size(), 2u);

    monster->PlayLoop("bide");
    EXPECT_EQ(Playing(head), "bide");
    EXPECT_TRUE(body->state().GetCurrent(0)->loop());
    monster->LoopAfterPlayNpc("attack");
    EXPECT_EQ(Playing(body), "attack");
    // 40 frames are 0.67 s, enough for the one-shot to end and the earlier "bide" loop to resume
    // without being asked for again.
    Step(40);  // the placeholder animation lasts 0.5 s
    EXPECT_EQ(Playing(head), "bide");
    EXPECT_EQ(Playing(body), "bide");
    monster->FadeColor(0.5f, 0.2f);
    Step(20);
    EXPECT_FLOAT_EQ(head->GetComponent<platform::MeshRenderer>()->color().r, 0.5f);

    // A portrait without graphics does nothing.
    auto* empty = platform::GameObject::Create("empty")->AddComponent<MonsterPlayControl>();
    empty->PlayLoop("bide");
    EXPECT_TRUE(empty->Graphics().empty());
}

TEST_F(MonsterViewsTest, TheMascotYawnsAfterFiveIdleSecondsAndPlaysOneAskedGestureAtATime) {
    ZarnBattleAniControl* mascot = Mascot(true);
    auto* graphic = mascot->GetComponent<platform::SkeletonGraphic>();
    EXPECT_FLOAT_EQ(mascot->interval_time, 5.0f);
    Step(2);
    EXPECT_EQ(Playing(graphic), "breath1");
    // With the 2 frames before, this makes 299, just short of the 5 s interval; the next 2 make
    // 301, or 5.02 s.
    Step(297);  // 4.98 s
    EXPECT_EQ(Playing(graphic), "breath1");
    Step(2);
    EXPECT_EQ(Playing(graphic), "dahaqian");
    Step(60);
    EXPECT_EQ(Playing(graphic), "breath1");

    mascot->PlayAniByName("win");
    mascot->PlayAniByName("lose");  // a gesture is running: nothing
    EXPECT_EQ(Playing(graphic), "win");
    // Unlike an asked gesture, nervousness does not wait for "win" to end.
    mascot->SetNerversStatus(true);  // nervous at once
    EXPECT_EQ(Playing(graphic), "nervers");
    mascot->SetNerversStatus(false);
    mascot->SetTimeZero();
    EXPECT_FLOAT_EQ(mascot->WaitTime(), 0.0f);
}

TEST_F(MonsterViewsTest, TheOlderMascotOnlyStopsItsIdleGesturesWhenNervousAndTakesNoAskedGesture) {
    ZarnBattleAniControl* mascot = Mascot(false);
    auto* graphic = mascot->GetComponent<platform::SkeletonGraphic>();
    EXPECT_GE(mascot->interval_time, 7.0f);
    EXPECT_LE(mascot->interval_time, 11.0f);
    mascot->SetNerversStatus(true);
    mascot->PlayAniByName("win");
    EXPECT_FALSE(mascot->IsPlaying());
    // 12 s is longer than the largest possible interval of 11 s, so an idle gesture would have
    // shown by now had it not been held back.
    Step(12 * 60);
    EXPECT_EQ(Playing(graphic), "breath1");
    mascot->SetNerversStatus(false);
    // One frame is enough; no new interval of 7 to 11 s has to pass first.
    Step(1);
    EXPECT_EQ(Playing(graphic), "breath2");
}

// Each asked gesture listens for its own end and stops listening there: a mascot asked many times
// keeps no listener of the gestures it played.
TEST_F(MonsterViewsTest, TheMascotKeepsNoListenerOfTheGesturesItHasPlayed) {
    ZarnBattleAniControl* mascot = Mascot(true);
    auto* graphic = mascot->GetComponent<platform::SkeletonGraphic>();
    Step(2);
    for (const char* gesture : {"win", "lose", "win"}) {
        mascot->PlayAniByName(gesture);
        EXPECT_EQ(graphic->state().Complete.size(), 1u) << gesture;
        // The limit of 120 frames makes a gesture that never ends fail the check below instead of
        // hanging the test.
        for (int frame = 0; frame < 120 && mascot->IsPlaying(); ++frame) Step();
        EXPECT_FALSE(mascot->IsPlaying()) << gesture;
        EXPECT_EQ(Playing(graphic), "breath1");
        EXPECT_TRUE(graphic->state().Complete.empty()) << gesture;
    }
}

}  // namespace
