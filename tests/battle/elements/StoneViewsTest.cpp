/*
 * Checks how the board views of safe boxes, vines and colour stones answer hits: which animations,
 * sounds and effects a hit starts, and when the spent object leaves. A test enters a level,
 * fetches an item and its object, calls Hit with the level the item is left at, and steps frames
 * of 1/60 s to land just before or after a due time. Leaving shows in two ways: ObjectOf finds no
 * object for the item, and IsOut turns false for the object itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/elements/ElementTestSupport.h"
#include "battle/elements/stones/ElementColorStoneControl.h"
#include "battle/elements/stones/ElementSafeBoxControl.h"
#include "battle/elements/stones/ElementVineControl.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/elements/ElementControl.h"
#include "engine/elements/kinds/ItemMultiLink.h"
#include "engine/elements/kinds/ItemVine.h"
#include "engine/foundation/MatchConfig.h"
#include "platform/render/components/SpriteRenderer.h"

namespace {

using namespace MatchThree;
using ::testing::ElementsAre;

class StoneViewsTest : public elementtest::ElementHitsFixture {
protected:
    // Gives null when the object, the child path or the skeleton component is missing, so a caller
    // that uses the result directly relies on that path being there.
    platform::SkeletonPlayer* SkeletonAt(platform::GameObject* object, const char* path) {
        platform::GameObject* child = object ? object->FindChild(path) : nullptr;
        return child ? child->GetComponent<platform::SkeletonPlayer>() : nullptr;
    }
};

TEST_F(StoneViewsTest, ASafeBoxOpensOneLevelAtATimeWithItsSoundsAndLeavesTwoSecondsAfterItsLastHit) {
    Enter(elementtest::EditedLevel("multicell.json", {{"[59,3]", "[59,5]"}}));
    const auto box = FirstItem(ItemType_SafeBox);
    ASSERT_TRUE(box);
    // The box is drawn once, from its real cell; its linked cells have no object.
    const auto* reality = dynamic_cast<const ItemMultiLink*>(box.get());
    ASSERT_TRUE(reality && reality->isReality());
    for (const auto& linked : reality->getLinkedObject()) EXPECT_EQ(battle_->getElementObject(linked->ObjUUID()), nullptr);
    platform::GameObject* object = ObjectOf(box);
    ASSERT_NE(object, nullptr);
    platform::SkeletonPlayer* body = SkeletonAt(object, "root/body");
    platform::SkeletonPlayer* matchBody = SkeletonAt(object, "root/match_body");
    EXPECT_EQ(Playing(body), "lv1-breath");
    EXPECT_FALSE(body->state().GetCurrent(0)->loop());  // the breath plays once
    EXPECT_FALSE(SkeletonAt(object, "root/match_body")->state().GetCurrent(0)->loop());
    // The pictures sit at the centre of the 2 x 2 block.
    EXPECT_FLOAT_EQ(object->FindChild("root")->transform().localPosition().x, MatchConfig::Cof_TileWidth * 0.5f);

    std::vector<std::string> played;
    // Five hits take the box from full to open, and the loop passes the level left after each. A
    // hit that leaves L plays the step from lv(5-L) to lv(6-L): 4 gives lv1-lv2 and 0 gives
    // lv5-lv6.
    for (int32_t level = 4; level >= 0; --level) {
        Hit(box, level);
        played.push_back(Playing(body) + "/" + Playing(matchBody));
        EXPECT_TRUE(object->FindChild("root/effects/lv" + std::to_string(level))->activeSelf()) << level;
        // Only one frame follows the opening hit, so that the clear can be timed from it: 1 + 110
        // frames are 1.85 s, and 12 more make 2.05 s.
        Step(level == 0 ? 1 : 60);
    }
    EXPECT_THAT(played, ElementsAre("lv1-lv2/lv1-lv2", "lv2-lv3/lv2-lv3", "lv3-lv4/lv3-lv4", "lv4-lv5/lv4-lv5", "lv5-lv6/lv5-lv6"));
    // The clips go by the level before the hit: 5, then 4 and 3 sharing one clip, then 2 and 1.
    EXPECT_THAT(PlayedClips(), ElementsAre("sfx_safebox_5", "sfx_safebox_3_4", "sfx_safebox_3_4", "sfx_safebox_2", "sfx_safebox_1"));
    Step(110);  // 1.85 s after the opening hit
    EXPECT_EQ(ObjectOf(box), object);
    EXPECT_TRUE(IsOut(object));
    Step(12);
    EXPECT_EQ(ObjectOf(box), nullptr);
    EXPECT_FALSE(IsOut(object));
    EXPECT_EQ(OutCount("eff_element_safebox"), 0);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(StoneViewsTest, AFullSafeBoxOpenedByOneHitShowsTheFirstStepOnItsMatchLayer) {
    Enter(elementtest::EditedLevel("multicell.json", {{"[59,3]", "[59,5]"}}));
    const auto box = FirstItem(ItemType_SafeBox);
    platform::GameObject* object = ObjectOf(box);
    ASSERT_NE(object, nullptr);
    // When one hit takes every level the two layers differ: the body goes by the level reached and
    // plays the opening step, the match layer by the level left behind and plays the first.
    Hit(box, 0);
    EXPECT_EQ(Playing(SkeletonAt(object, "root/body")), "lv5-lv6");
    EXPECT_EQ(Playing(SkeletonAt(object, "root/match_body")), "lv1-lv2");
    EXPECT_THAT(PlayedClips(), ElementsAre("sfx_safebox_1"));
    // A box given back and handed out again before the old clear is due keeps its new use.
    auto* component = object->GetComponent<ElementItem::SafeBox>();
    // This second setup comes while the clear from the opening hit is still pending. The 150
    // frames below, 2.5 s, run past its due time: a call of the new callback would report a
    // failure, and a clear by the old one would take the object from the box.
    component->SetupItem(object, box, [](ElementItem::SafeBox*, const std::shared_ptr<ItemBase>&) { ADD_FAILURE() << "stale clear"; });
    Step(150);
    EXPECT_EQ(ObjectOf(box), object);
}

TEST_F(StoneViewsTest, AVineBreaksLevelByLevelAndLeavesHalfASecondAfterItsEffectEvent) {
    Enter(elementtest::EditedLevel("covers.json", {{"[16,1,0]", "[16,2,0]"}}));
    const auto vine = FirstItem(ItemType_Vine);
    ASSERT_TRUE(vine);
    ASSERT_EQ(vine->ItemLevel(), 2);
    platform::GameObject* object = ObjectOf(vine);
    ASSERT_NE(object, nullptr);
    platform::SkeletonPlayer* body = SkeletonAt(object, "body");
    EXPECT_EQ(Playing(body), "level_2");

    Hit(vine, 1);
    EXPECT_EQ(Playing(body), "break_2_1");
    Step(60);
    EXPECT_EQ(ObjectOf(vine), object);  // no clear above level 0

    Hit(vine, 0);
    EXPECT_EQ(Playing(body), "break_1_0");
    Step(19);  // its effect event comes at 0.3 s
    EXPECT_TRUE(object->FindChild("effects/left")->activeSelf());
    EXPECT_TRUE(object->FindChild("effects/right")->activeSelf());
    Step(24);  // 0.4 s after the event
    EXPECT_EQ(ObjectOf(vine), object);
    // 19 + 24 + 12 = 55 frames, or 0.92 s after the last hit, is past the 0.8 s made up of the
    // event at 0.3 s and the half second after it.
    Step(12);
    EXPECT_EQ(ObjectOf(vine), nullptr);
    EXPECT_FALSE(IsOut(object));
    EXPECT_THAT(PlayedClips(), ElementsAre("sfx_vine_clear", "sfx_vine_clear"));
    EXPECT_EQ(ElementItem::Vine::BreakAnimation(2, 0), "break");
    EXPECT_EQ(ElementItem::Vine::BreakAnimation(3, 2), "break_3_2");
}

TEST_F(StoneViewsTest, AColourStoneShowsItsColourAndRestartsItsEffectsByTheLevelItLeaves) {
    Enter(elementtest::EditedLevel("covers.json", {{"[27,1,3]", "[27,2,4]"}}));
    const auto stone = FirstItem(ItemType_ColourStone);
    ASSERT_TRUE(stone);
    platform::GameObject* object = ObjectOf(stone);
    ASSERT_NE(object, nullptr);
    auto* component = object->GetComponent<ElementItem::ColorStone>();
    EXPECT_EQ(component->Color(), "blue");
    EXPECT_EQ(object->name(), "bluestone_2");
    auto* sprite = object->FindChild("body")->GetComponent<platform::SpriteRenderer>();
    ASSERT_TRUE(sprite->sprite());
    EXPECT_EQ(sprite->sprite()->name(), "element_colorstone_blue_2");
    EXPECT_EQ(sprite->sortingOrder(), static_cast<int32_t>(BattleOrderInLayer::ColourStone));
    EXPECT_TRUE(object->FindChild("effect/blue")->activeSelf());
    EXPECT_FALSE(object->FindChild("effect/red")->activeSelf());

    // From level 2 the last hit restarts both effects.
    Hit(stone, 0);
    EXPECT_TRUE(component->MatchFxLevelV3()->activeSelf());
    EXPECT_TRUE(component->MatchFxLevelV1V2()->activeSelf());
    EXPECT_FALSE(object->FindChild("body")->activeSelf());
    // 58 frames are 0.97 s and 62 are 1.03 s, so the two steps bracket a clear due about one
    // second after the last hit.
    Step(58);
    EXPECT_EQ(ObjectOf(stone), object);
    Step(4);
    EXPECT_EQ(ObjectOf(stone), nullptr);
    EXPECT_FALSE(IsOut(object));

    // From level 1, only the last effect.
    platform::GameObject* again = ElementColorStoneControl::getInstance()->create(stone);
    ASSERT_NE(again, nullptr);
    // The effects go by the level the stone has when it is hit, so it is set to 1 before the hit
    // that leaves 0. Nothing here waits for the clear, hence the null callback.
    stone->ItemLevel(1);
    auto* reused = again->GetComponent<ElementItem::ColorStone>();
    reused->SetupItem(again, stone, nullptr);
    Step(15);  // past the sound's replay interval
    reused->OnItemMatch(stone, 0);
    EXPECT_TRUE(reused->MatchFxLevelV3()->activeSelf());
    EXPECT_FALSE(reused->MatchFxLevelV1V2()->activeSelf());
    EXPECT_THAT(PlayedClips(), ElementsAre("sfx_colorstone_clear", "sfx_colorstone_clear"));
}

// A vine a monster skill makes in a level that announced none: the pool has no vine template,
// so it is drawn in the plain sprite form and still leaves at its last hit.
TEST_F(StoneViewsTest, AVineInALevelWithoutVinesIsDrawnAsAPlainSpriteAndStillLeaves) {
    Enter(battletest::SampleLevel("eggs.json"));
    auto vine = std::make_shared<ItemVine>(2);
    platform::GameObject* object = ElementControl::getInstance()->createElement(vine);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), "Vine");
    EXPECT_EQ(object->GetComponent<ElementItem::Vine>(), nullptr);
    // The vine was made by the test, not by the level, so its object is filed here under the
    // vine's UUID for the battle to find.
    battle_->setElementObject(vine->ObjUUID(), object);
    Hit(vine, 1);
    EXPECT_EQ(ObjectOf(vine), object);
    Hit(vine, 0);
    // No frames are stepped after the last hit: the sprite form leaves at once, without the delay
    // of the skeleton vine.
    EXPECT_EQ(ObjectOf(vine), nullptr);
    EXPECT_FALSE(IsOut(object));
}

}  // namespace
