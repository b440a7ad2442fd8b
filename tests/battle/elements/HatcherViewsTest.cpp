/*
 * Checks the views of eggs, lamps, mushrooms and cat nests by handing them hits and engine
 * messages directly, mostly without starting the battle. A test sets the element's state first,
 * posts the message, checks what changes at once and then steps frames to see what comes later.
 * Sixty frames make one second, and many step counts lie just before or just after a moment the
 * view must keep. The end of a test usually asks whether the object left the battle's map,
 * returned to the pool and reported its mission just once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/elements/ElementProperty.h"
#include "battle/elements/ElementTestSupport.h"
#include "battle/elements/hatchers/ElementCatNestControl.h"
#include "battle/elements/hatchers/ElementEggControl.h"
#include "battle/elements/hatchers/ElementLampControl.h"
#include "platform/render/components/MeshRenderer.h"
#include "battle/elements/hatchers/ElementMushRoomControl.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/flight/FishAnimation.h"
#include "engine/elements/kinds/ItemCatNest.h"
#include "engine/elements/kinds/ItemEgg.h"
#include "engine/elements/kinds/ItemLamp.h"
#include "engine/elements/kinds/ItemMushroom.h"
#include "engine/foundation/EngineRecords.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "platform/anim/Animator.h"
#include "platform/render/components/SpriteRenderer.h"

namespace {

using namespace MatchThree;
using ::testing::ElementsAre;

class HatcherViewsTest : public elementtest::ElementHitsFixture {
protected:
    // Many tests check the result right after this call without stepping a frame, so they rely on
    // the views handling the message before it returns.
    static void Post(MsgDispatchType type, std::shared_ptr<MsgBase> msg) { MsgDispatch::getInstance().postMsg(type, std::move(msg)); }
};

// ---- eggs ------------------------------------------------------------------------------------

TEST_F(HatcherViewsTest, AnEggRunsThroughItsStagesAndEachFollowUpIsQueuedOnce) {
    Enter(battletest::SampleLevel("eggs.json"));
    const auto egg = FirstItem(ItemType_Egg);
    ASSERT_TRUE(egg);
    platform::GameObject* object = ObjectOf(egg);
    ASSERT_NE(object, nullptr);
    auto* skeleton = object->GetComponent<platform::SkeletonPlayer>();
    EXPECT_EQ(Playing(skeleton), "a_breath");
    EXPECT_TRUE(OutInstances("fx_element_egg_ready").empty());
    // Its placeholder is the egg's picture on the bone that breathes, unlabelled.
    const auto& quads = object->GetComponent<platform::MeshRenderer>()->quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].sprite->name(), "eff_element_egg/body");
    EXPECT_EQ(quads[1].sprite->texture()->name(), "placeholder:element_egg3");  // the egg's own picture
    EXPECT_EQ(quads[0].label, "");

    // The first letter of an animation follows the level: a for 3, b for 2, c for 1 and d for 0. A
    // hit to 2 therefore plays the ready animation of a, then the start and breath of b.
    Hit(egg, 2);
    EXPECT_EQ(OutInstances("fx_element_egg_ready").size(), 1u);
    EXPECT_THAT(PlayedWhileStepping(skeleton, 120), ElementsAre("a_ready", "b_start", "b_breath"));

    // The hit that breaks it open counts as level 0 while the engine keeps it at 1.
    std::static_pointer_cast<ItemEgg>(egg)->NeedBrood = true;
    // With the brood flag set the view goes one stage further than the level passed: level 1 plays
    // c_ready and then the d animations, where the same hit without the flag ends in c_breath.
    Hit(egg, 1);
    EXPECT_THAT(PlayedWhileStepping(skeleton, 120), ElementsAre("c_ready", "d_start", "d_breath"));
    EXPECT_THAT(PlayedClips(), ElementsAre("sfx_egg_eliminate", "sfx_egg_eliminate"));

    // After the engine restored it, a hit before a stage has ended leaves nothing of that stage.
    std::static_pointer_cast<ItemEgg>(egg)->NeedBrood = false;
    // Puts the view back on the level 3 stage, so that the next hit starts from a again.
    ElementEggControl::getInstance()->viewObject(object, 3, false);
    Hit(egg, 2);
    // A tenth of a second is too short for a_ready to end. The start and breath of b are then
    // still waiting, and the hit to 1 must drop them: the list below holds neither.
    Step(6);  // into "a_ready"
    Hit(egg, 1);
    EXPECT_THAT(PlayedWhileStepping(skeleton, 120), ElementsAre("b_ready", "c_start", "c_breath"));
}

TEST_F(HatcherViewsTest, AHatchShootsOneBulletPerReplacedPieceThatLandsChangesItAndGoesBack) {
    Enter(battletest::SampleLevel("eggs.json"));
    const auto egg = std::static_pointer_cast<ItemEgg>(FirstItem(ItemType_Egg));
    ASSERT_TRUE(egg);
    std::vector<std::shared_ptr<Pieces>> replaced;
    // Three cells far apart in row 0, so that a bullet on one cell cannot pass for a bullet on
    // another.
    for (int32_t column : {0, 4, 8}) replaced.push_back(GameDirector::getInstance()->piecesAtColumnRow(column, 0));
    for (const auto& pieces : replaced) {
        ASSERT_TRUE(pieces);
        pieces->PiecesType = PiecesType_B;  // what the hatch makes of them
    }
    // The colour the view shows is kept apart from the engine's piece. The engine's colour is
    // changed above, before the message, while this one must follow only when the bullet's effect
    // is over.
    const auto property = [&](std::size_t i) { return ObjectOf(replaced[i])->GetComponent<ElementProperty>(); };
    const PiecesType before = property(0)->PiecesType;
    // If the first piece already showed the new colour, the check that it has not changed too
    // early would prove nothing.
    ASSERT_NE(before, PiecesType_B);

    Post(Msg_ItemEggBrood, std::make_shared<MsgItemEggBrood>(egg, replaced));
    EXPECT_EQ(Playing(ObjectOf(egg)->GetComponent<platform::SkeletonPlayer>()), "d_over");
    EXPECT_EQ(OutCount("fx_element_egg_bullet"), 3);
    Step(40);  // 0.67 s: every bullet has landed on its piece's cell and burst
    for (std::size_t i = 0; i < replaced.size(); ++i) {
        const auto cell = BattleCoordinate::GetPosition(replaced[i]->Column, replaced[i]->Row);
        bool landed = false;
        // The pool's list is not in the order of the pieces, so any of the bullets may be the one
        // on this cell.
        for (platform::GameObject* bullet : OutInstances("fx_element_egg_bullet"))
            landed = landed || (std::abs(bullet->transform().localPosition().x - cell.x) < 1e-3f &&
                                std::abs(bullet->transform().localPosition().y - cell.y) < 1e-3f);
        EXPECT_TRUE(landed) << i;
    }
    EXPECT_GE(OutCount("fx_egg_bomb"), 3);
    EXPECT_EQ(property(0)->PiecesType, before);  // not changed before 1 s
    // Now 62 frames, about 1.03 s, have passed: the pieces have changed, but the bullets are still
    // out until their own end.
    Step(22);
    for (std::size_t i = 0; i < replaced.size(); ++i) EXPECT_EQ(property(i)->PiecesType, PiecesType_B) << i;
    EXPECT_EQ(OutCount("fx_element_egg_bullet"), 3);
    Step(25);  // 1.45 s
    EXPECT_EQ(OutCount("fx_element_egg_bullet"), 0);
    EXPECT_EQ(PlayedClips().front(), "sfx_egg_liquid_out");
    EXPECT_THAT(PlayedClips(), ::testing::Contains("sfx_egg_liquid_down"));
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// ---- lamps -----------------------------------------------------------------------------------

// Two lamps at the ends of a row of an otherwise plain board; with a mission, both lamps are wanted.
std::string LampLevel(bool withMission) {
    // The edit adds the pair 32, 2 to the mission list, which is why a collected lamp is reported
    // as 32x1 in the tests below.
    const std::string level = battletest::FixtureLevel("lamps.json");
    return withMission ? elementtest::EditedText(level, {{R"("mission": [1, 20])", R"("mission": [1, 20, 32, 2])"}}) : level;
}

TEST_F(HatcherViewsTest, ALampLitByAHitDarkensAgainWhenTheEngineSaysSo) {
    Enter(LampLevel(false));
    const auto lamp = FirstItem(ItemType_Lamp);
    platform::GameObject* object = ObjectOf(lamp);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), "Lamp");
    auto* component = object->GetComponent<ElementItem::Lamp>();
    EXPECT_FALSE(component->OnEffect()->activeSelf());
    EXPECT_EQ(object->GetComponent<platform::SpriteRenderer>()->sortingOrder(), static_cast<int32_t>(BattleOrderInLayer::Lamp));

    Hit(lamp, 1);
    EXPECT_TRUE(component->OnEffect()->activeSelf());
    Step(40);
    EXPECT_EQ(component->animator()->currentStateName(), "lamp_lit");
    // The message carries the lamp itself, and no engine turn runs here to raise its level, so the
    // test sets it back to 2 before posting.
    lamp->ItemLevel(2);
    Post(Msg_LampAutoUpgrade, std::make_shared<MsgLampAutoUpgrade>(std::vector{std::static_pointer_cast<ItemLamp>(lamp)}));
    EXPECT_TRUE(component->OffEffect()->activeSelf());
    EXPECT_FALSE(component->OnEffect()->activeSelf());
    Step(40);
    EXPECT_EQ(component->animator()->currentStateName(), "lamp_dark");
}

TEST_F(HatcherViewsTest, ALampHitToZeroFliesToItsMissionAndReportsExactlyOnce) {
    Enter(LampLevel(true));
    const auto lamp = FirstItem(ItemType_Lamp);
    platform::GameObject* object = ObjectOf(lamp);
    ASSERT_NE(object, nullptr);
    Hit(lamp, 0);
    Hit(lamp, 0);  // a second report of the same lamp flies nothing more
    // Even the sprites that are switched off get the flying order, so a part that is shown later
    // does not fall behind.
    for (auto* sprite : object->GetComponentsInChildren<platform::SpriteRenderer>(true)) EXPECT_EQ(sprite->sortingOrder(), 1);
    Step(2);
    EXPECT_NE(object->GetComponent<FishAnimation>(), nullptr);
    Step(38);  // 0.67 s: shrunk, still flying
    EXPECT_NEAR(object->transform().localScale().x, 0.8f, 1e-3f);
    EXPECT_EQ(Reports(), "");
    EXPECT_EQ(ObjectOf(lamp), object);
    // The flight ends between frame 40 and frame 50. The report, the removal from the map and the
    // return to the pool must all have happened by then.
    Step(10);
    EXPECT_EQ(Reports(), "32x1");
    EXPECT_EQ(ObjectOf(lamp), nullptr);
    EXPECT_FALSE(IsOut(object));
    // The flight component must come off before the pool hands the object out again, or the next
    // lamp would carry it along.
    EXPECT_EQ(object->GetComponent<FishAnimation>(), nullptr);
    // One more second shows that the second hit did not start a late report of its own.
    Step(60);
    EXPECT_EQ(Reports(), "32x1");

    // A flight cut short by the end of the level reports nothing (the battle is over), and leaves
    // alone the object the pool has handed out again.
    const auto other = Items(ItemType_Lamp).back();
    platform::GameObject* second = ObjectOf(other);
    ASSERT_NE(second, nullptr);
    Hit(other, 0);
    Step(10);
    // Ten frames are well inside the flight, which took more than 40 frames for the first lamp.
    battle_->gameOver();
    platform::GameObject* reused = nullptr;
    // The pool may hand out another free lamp first, so up to four are taken until the one from
    // the broken flight comes up. Only that object can show whether the old flight still touches
    // it.
    for (int i = 0; i < 4 && reused != second; ++i) reused = Pool().spawnLamp();
    ASSERT_EQ(reused, second);
    Step(60);
    EXPECT_EQ(Reports(), "32x1");
    // If the end of the old flight still ran, it would put this object back into the pool while
    // its new owner holds it.
    EXPECT_TRUE(IsOut(reused));
    EXPECT_EQ(reused->GetComponent<FishAnimation>(), nullptr);
}

TEST_F(HatcherViewsTest, ALampHitToZeroVanishesAtOnceInANightmareAndWithItsClearEffectWithoutAMission) {
    Enter(LampLevel(true), static_cast<int32_t>(BattleType::nightmare));
    auto lamp = FirstItem(ItemType_Lamp);
    platform::GameObject* object = ObjectOf(lamp);
    Hit(lamp, 0);
    // The lamp is mission-wanted here too, yet in a nightmare there is no flight: the object is
    // gone before a single frame is stepped.
    EXPECT_EQ(ObjectOf(lamp), nullptr);
    EXPECT_FALSE(IsOut(object));
    Step(60);
    EXPECT_EQ(Reports(), "");
    // The first battle has to be left before the second one is entered on the same fixture.
    battle_->gameExit();

    Enter(LampLevel(false));
    lamp = FirstItem(ItemType_Lamp);
    object = ObjectOf(lamp);
    auto* component = object->GetComponent<ElementItem::Lamp>();
    Hit(lamp, 0);
    EXPECT_TRUE(component->ClearEffect()->activeSelf());
    EXPECT_FALSE(component->OnGameObj()->activeSelf());
    EXPECT_FALSE(component->OffGameObj()->activeSelf());
    // The clear effect holds the object for about one second: at 57 frames, 0.95 s, it is still
    // mapped, and at 63 frames, 1.05 s, it is gone.
    Step(57);
    EXPECT_EQ(ObjectOf(lamp), object);
    Step(6);
    EXPECT_EQ(ObjectOf(lamp), nullptr);
    EXPECT_FALSE(IsOut(object));
    EXPECT_EQ(Reports(), "");
}

// ---- mushrooms -------------------------------------------------------------------------------

TEST_F(HatcherViewsTest, MushroomsTurnOverOnHitsAndEveryOneThatVanishesGoesBackToThePool) {
    Enter(battletest::SampleLevel("groups.json"));
    const auto mushrooms = Items(ItemType_Mushroom);
    ASSERT_GE(mushrooms.size(), 3u);
    std::vector<platform::GameObject*> objects;
    for (const auto& mushroom : mushrooms) objects.push_back(ObjectOf(mushroom));
    platform::Animator* first = ElementMushRoomControl::AnimatorOf(objects[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(objects[0]->name(), "MushRoom");
    // Level 1 rests in stay2 and other levels in stay, so the expected state is taken from the
    // level the sample gives this mushroom.
    EXPECT_EQ(first->currentStateName(), mushrooms[0]->ItemLevel() == 1 ? "stay2" : "stay");
    const auto order = [](platform::Animator* animator) { return animator->GetComponent<platform::SpriteRenderer>()->sortingOrder(); };

    Hit(mushrooms[0], 1);
    EXPECT_EQ(first->currentStateName(), "mushroom_start");
    // The mushroom is drawn on the effect order only while it turns over, and must be back on its
    // own order once the animation has ended.
    EXPECT_EQ(order(first), static_cast<int32_t>(BattleOrderInLayer::Effect_Mushroom));
    Step(40);
    EXPECT_EQ(order(first), static_cast<int32_t>(BattleOrderInLayer::MushRoom));
    EXPECT_THAT(PlayedClips(), ElementsAre("sfx_mushroom_overturn"));

    // One of them is moved on to another state while it vanishes: it goes back all the same.
    std::vector<std::shared_ptr<ItemMushroom>> whole;
    for (const auto& mushroom : mushrooms) whole.push_back(std::static_pointer_cast<ItemMushroom>(mushroom));
    Post(Msg_MushroomWholeMatch, std::make_shared<MsgMushroomWholeMatch>(whole));
    EXPECT_EQ(first->currentStateName(), "mushroom_vanish");
    Step(2);
    // Leaves the vanish state after two frames, so a view that waits for that state to finish
    // would keep this object out for good.
    ElementMushRoomControl::AnimatorOf(objects[1])->Play("stay");
    Step(40);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(ObjectOf(mushrooms[i]), nullptr) << i;
        EXPECT_FALSE(IsOut(objects[i])) << i;
    }
    EXPECT_EQ(OutCount("eff_element_mushroom"), 0);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// ---- cat nests -------------------------------------------------------------------------------

TEST_F(HatcherViewsTest, ACatNestShowsItsCatThroughItsAnimationsAndLeavesWhenItsLastHitHasPlayed) {
    Enter(battletest::SampleLevel("cats.json"));
    // The sample level must hold both kinds of nest. With several of a kind the last one found is
    // used.
    std::shared_ptr<ItemCatNest> withCat, empty;
    for (const auto& item : Items(ItemType_CatNest)) {
        auto nest = std::static_pointer_cast<ItemCatNest>(item);
        (nest->ExistCat ? withCat : empty) = nest;
    }
    ASSERT_TRUE(withCat && empty);
    ElementCatNestControl& nests = *ElementCatNestControl::getInstance();
    const auto skeleton = [&](const std::shared_ptr<ItemCatNest>& nest) { return ObjectOf(nest)->GetComponent<platform::SkeletonPlayer>(); };
    // The number in an animation name is the nest's level and the ending qiu marks the variant
    // with a cat: this nest is at level 2 with one, the other at level 1 without.
    EXPECT_EQ(Playing(skeleton(withCat)), "breath_2_qiu");
    EXPECT_EQ(Playing(skeleton(empty)), "breath_1");

    // The hit sends the cat away first; the nest still shows it once, then no more.
    withCat->ExistCat = false;
    Hit(withCat, 1);
    EXPECT_EQ(Playing(skeleton(withCat)), "2_1_qiu");
    Step(40);
    // Asking for the breath state again makes the view read the nest anew. The cat is gone and the
    // level is 1, so the plain breath_1 has to come out.
    nests.SetCatNestState(ObjectOf(withCat), *withCat, ElementCatNestControl::CatNestState::Breath);
    EXPECT_EQ(Playing(skeleton(withCat)), "breath_1");

    // The first cat of a nest arrives with its sound, a later one silently.
    mixer_->clear();
    Step(20);
    for (int visit = 0; visit < 2; ++visit) {
        empty->ExistCat = true;
        Post(Msg_CatAppear, std::make_shared<MsgCatAppear>(nullptr, empty));
        EXPECT_EQ(Playing(skeleton(empty)), "in_1_qiu");
        Step(30);
    }
    EXPECT_THAT(PlayedClips(), ElementsAre("sfx_cat_appear"));

    // The last hit shows the nest's effect and gives the nest back when its animation is over.
    empty->ExistCat = false;
    platform::GameObject* object = ObjectOf(empty);
    Hit(empty, 0);
    EXPECT_EQ(Playing(skeleton(empty)), "1_0_qiu");
    EXPECT_FALSE(object->FindChild("mesh_cn")->activeSelf());
    EXPECT_TRUE(object->FindChild("effect")->activeSelf());
    // The nest is dropped from this record at once, while its object stays out until the animation
    // has ended.
    EXPECT_FALSE(nests.NestOfCatFootprint().contains(empty->ObjUUID()));
    Step(40);
    EXPECT_EQ(ObjectOf(empty), nullptr);
    EXPECT_FALSE(IsOut(object));
}

TEST_F(HatcherViewsTest, ACaughtCatFliesToItsMissionAndReportsOnceButNotItselfInANightmare) {
    Enter(battletest::SampleLevel("cats.json"));
    // One record with a cat and an ice unit: only the cat may take an object from the pool, so the
    // count below is 1 and not 2.
    auto record = std::make_shared<RecordMission>();
    record->increaseMissionUnit(MissionUnit(Mission_Cat, 4, 2, 1));
    record->increaseMissionUnit(MissionUnit(Mission_Ice, 4, 2, 1));
    Post(Msg_MissionUpdate, std::make_shared<MsgMissionUpdate>(std::vector{record}));
    Post(Msg_MissionUpdate, std::make_shared<MsgMissionUpdate>());  // the empty update: nothing
    EXPECT_EQ(OutCount("eff_element_cat_collect"), 1);
    EXPECT_THAT(PlayedClips(), ElementsAre("sfx_catnest_clear"));
    Step(30);
    EXPECT_EQ(Reports(), "");
    // At 30 frames the cat is still on its way; at 70 frames, about 1.17 s, it has arrived,
    // reported and gone back.
    Step(40);
    EXPECT_EQ(Reports(), "39x1");
    EXPECT_EQ(OutCount("eff_element_cat_collect"), 0);
    Step(60);
    EXPECT_EQ(Reports(), "39x1");
    battle_->gameExit();

    Enter(battletest::SampleLevel("cats.json"), static_cast<int32_t>(BattleType::nightmare));
    // The same record is posted again, but now no cat object flies. The reports start empty with
    // the new battle, so the single 39x1 below belongs to this one.
    Post(Msg_MissionUpdate, std::make_shared<MsgMissionUpdate>(std::vector{record}));
    EXPECT_EQ(OutCount("eff_element_cat_collect"), 0);
    EXPECT_THAT(PlayedClips(), ElementsAre("sfx_catnest_clear"));
    Step(90);
    EXPECT_EQ(Reports(), "39x1,9x1");  // only the match view's nightmare trails, one per unit
}

}  // namespace
