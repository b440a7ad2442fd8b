/*
 * Hits blockers on a fixed 7 x 7 board and checks what reaches the screen, the mixer and the
 * mission: particles, sounds, sprites, sort orders, flights and reports. A test picks an item that
 * still has its object, keeps the object's pointer, sends the hit, then compares the item's link
 * to its object and the pool's outstanding objects with what the hit should leave. Delayed effects
 * are checked by stepping an exact number of frames, 60 to the second. Two more fixtures clear a
 * hard stone without its mission and in a nightmare battle, where neither a flight nor a report
 * may appear.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/elements/ElementLevelFixture.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/flight/FishAnimation.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/elements/kinds/ItemFence.h"
#include "engine/foundation/Pieces.h"

namespace {

using namespace MatchThree;

// A 7 x 7 board of blockers (row 0 first): snow, wood boxes and ice bricks along the bottom,
// then ice, a fence, two ice boxes and a bear under ice, and two hard stones; the mission wants
// the hard stones.
constexpr const char* kBlockerLevel = R"({
  "eVersion": 3, "column": 7, "row": 7, "colorEnable": [1, 1, 1, 1, 1, 0, 0],
  "element": [
    [[15,1],[15,1],[15,1],[65,1],[65,1],[36,1],[36,1]],
    [[14,1],[49,1,2],[53,1],[53,1],[28,1,1,14,1],[43,1],[43,1]],
    [[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[]],
    [[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1]]
  ],
  "mission": [29, 2], "missionLimit": [0, 20, 100, 200, 300]
})";

class BlockerViewTest : public elementtest::ElementLevelFixture {
protected:
    BlockerViewTest() : ElementLevelFixture(kBlockerLevel) {}
    // An element of the kind that still has its object.
    std::shared_ptr<ItemBase> Shown(ItemTypeEnum kind) const {
        // A case that removes an object makes the next call move on to a later item of the kind.
        // The snow cases clear two objects (4 to 0 and 2 to 0), which the three snow cells of the
        // board can supply.
        for (const auto& item : ItemsOf(kind))
            if (ObjectOf(item)) return item;
        // Null means the kind has run out of objects; callers that loop over cases assert on it
        // before they use the item.
        return nullptr;
    }
};

// Only the assets named here are counted around a hit. A case that expects an asset missing from
// this list would fail, and an effect that is not listed would play unnoticed, so a new particle
// has to be added here as well.
const char* const kParticleAssets[] = {"eff_element_icecake",    "eff_element_snow_low",     "eff_element_snow_middle",
                                       "eff_element_snow_top",   "eff_element_icebrick_low", "eff_element_icebrick_top",
                                       "eff_ice_2",              "eff_element_hardrock",     "eff_icebox",
                                       "eff_element_fence",      "eff_element_penguin"};

// The object is first made to show a chosen level, then one hit takes it to another, so jumps over
// several levels can be tested from any start. Snow shown at 4 and hit to 0 must play the low and
// the top particle once each, while 6 to 5 plays none and still makes its sound.
TEST_F(BlockerViewTest, EachHitPlaysTheParticlesOfItsLevelsAndTheKindsSound) {
    struct Case {
        ItemTypeEnum kind;
        int32_t shown, hitTo;  // the level the object showed, the level the hit leaves
        std::map<std::string, int> particles;
        const char* sound;
    };
    // Order matters: the cases share one board, and each row that ends in a removal uses up an
    // object of its kind for the rows after it.
    const Case cases[] = {
        {ItemType_Snow, 5, 4, {{"eff_element_snow_top", 1}}, "sfx_snow_clear"},
        {ItemType_Snow, 2, 1, {{"eff_element_snow_middle", 1}}, "sfx_snow_clear"},
        {ItemType_Snow, 6, 5, {}, "sfx_snow_clear"},
        {ItemType_Snow, 4, 0, {{"eff_element_snow_low", 1}, {"eff_element_snow_top", 1}}, "sfx_snow_clear"},
        {ItemType_Snow, 2, 0, {{"eff_element_snow_low", 1}}, "sfx_snow_clear"},
        {ItemType_WoodBox, 5, 4, {{"eff_ice_2", 1}}, "sfx_woodbox_clear"},
        {ItemType_WoodBox, 6, 5, {}, "sfx_woodbox_clear"},
        {ItemType_WoodBox, 5, 0, {{"eff_ice_2", 2}}, "sfx_woodbox_clear"},
        {ItemType_IceBrick, 3, 2, {{"eff_element_icebrick_low", 1}}, "sfx_icebrick"},
        {ItemType_IceBrick, 4, 3, {{"eff_element_icebrick_top", 1}}, "sfx_icebrick"},
        {ItemType_IceBrick, 4, 0, {{"eff_element_icebrick_low", 1}, {"eff_element_icebrick_top", 1}}, "sfx_icebrick"},
        {ItemType_IceCake, 2, 1, {{"eff_element_icecake", 1}}, "sfx_icecake"},
        {ItemType_IceCake, 1, 0, {{"eff_element_icecake", 1}}, "sfx_icecake"},
        {ItemType_IceBox, 2, 1, {{"eff_icebox", 1}}, "sfx_icebox_1"},
        {ItemType_IceBox, 2, 0, {{"eff_icebox", 1}}, "sfx_icebox_1"},
        {ItemType_Fence, 1, 1, {{"eff_element_fence", 1}}, "sfx_fence"},           // every hit removes
        {ItemType_BearBottomIce, 1, 1, {{"eff_element_penguin", 1}}, "sfx_icebear"},  // the penguin, no particle
    };
    auto snow = ElementSnowControl::getInstance();
    auto wood = ElementWoodBoxControl::getInstance();
    auto brick = ElementIceBrickControl::getInstance();
    auto ice = ElementIceCakeControl::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " from " << c.shown << " to " << c.hitTo);
        const auto item = Shown(c.kind);
        ASSERT_TRUE(item);
        // Kept from before the hit, because a removed item no longer leads to its object, yet the
        // pool is still asked about it below.
        platform::GameObject* object = ObjectOf(item);
        // The level is set on the object alone, so the picture's level can differ from the one the
        // level file gave the item. The fence and the bear's ice need no such step: their rows
        // start from the level they were loaded with.
        if (c.kind == ItemType_Snow) snow->viewObject(object, c.shown);
        if (c.kind == ItemType_WoodBox) wood->viewObject(object, c.shown);
        if (c.kind == ItemType_IceBrick) brick->viewObject(object, c.shown);
        if (c.kind == ItemType_IceCake) ice->viewObject(object, c.shown);
        if (c.kind == ItemType_IceBox) ElementIceBoxControl::getInstance()->SetItemLevel(object, c.shown);
        // Particles of earlier cases may still be out, so the hit is judged by the difference in
        // counts and not by the totals.
        std::map<std::string, int> before;
        for (const char* asset : kParticleAssets) before[asset] = OutCount(asset);
        // Leaves only the sound of the coming hit in the list that is compared below.
        mixer_->clear();

        Hit(item, c.hitTo);
        std::map<std::string, int> played;
        for (const char* asset : kParticleAssets)
            if (const int n = OutCount(asset) - before[asset]; n != 0) played[asset] = n;
        EXPECT_EQ(played, c.particles);
        EXPECT_EQ(PlayedClips(), std::vector<std::string>{c.sound});
        // The fence and the bear's ice are expected to go although their rows leave level 1; the
        // other kinds go only at level 0.
        const bool removed = c.hitTo <= 0 || c.kind == ItemType_Fence || c.kind == ItemType_BearBottomIce;
        EXPECT_EQ(ObjectOf(item) == nullptr, removed);
        EXPECT_EQ(IsOut(object), !removed);
        Step(15);  // past the interval in which a sound is not played twice
    }
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// Checks each picture together with its place in the draw order. A wood box looks the same after a
// hit to level 3, while a hard stone changes to the picture of the level it was hit to.
TEST_F(BlockerViewTest, SpritesAndOrdersFollowTheLevelExceptWhereTheKindHasOnePicture) {
    const auto wood = Shown(ItemType_WoodBox);
    platform::GameObject* woodObject = ObjectOf(wood);
    EXPECT_EQ(SpriteOf(woodObject), "element_woodbox");
    EXPECT_EQ(OrderOf(woodObject), static_cast<int32_t>(BattleOrderInLayer::Snow));
    Hit(wood, 3);
    EXPECT_EQ(SpriteOf(woodObject), "element_woodbox");

    const auto stone = Shown(ItemType_HardStone);
    Hit(stone, 1);
    EXPECT_EQ(SpriteOf(ObjectOf(stone)), "element_hardrock1");
    EXPECT_EQ(OrderOf(ObjectOf(stone)), static_cast<int32_t>(BattleOrderInLayer::HardStone));

    // The ice box shows a picture for levels 1 and 2 only, and rides on its piece.
    const auto box = Shown(ItemType_IceBox);
    platform::GameObject* boxObject = ObjectOf(box);
    const auto pieces = GameDirector::getInstance()->piecesAtColumnRow(box->Column, box->Row);
    ASSERT_TRUE(pieces);
    EXPECT_EQ(boxObject->parent(), battle_->getElementObject(pieces->ObjUUID()));
    EXPECT_EQ(SpriteOf(boxObject), "element_icebox_1");
    // Level 3 has no picture, so the one for level 1 must stay in place.
    ElementIceBoxControl::getInstance()->SetItemLevel(boxObject, 3);
    EXPECT_EQ(SpriteOf(boxObject), "element_icebox_1");
    EXPECT_EQ(OrderOf(boxObject), static_cast<int32_t>(BattleOrderInLayer::IceBox));

    // The fence's picture says which way it stands; any other side has the bare prefix.
    const auto fence = Shown(ItemType_Fence);
    // The cast is unchecked and relies on Shown having returned an item of the fence kind. A side
    // with a column part counts as standing to the right, the others as down.
    const CoordinateInt side = std::static_pointer_cast<ItemFence>(fence)->DirectionType;
    const bool across = side.column != 0;
    EXPECT_EQ(SpriteOf(ObjectOf(fence)), across ? "element_fence_right" : "element_fence_down");
    // A bare pooled sprite tied to no item, so a side that the board does not contain can be
    // drawn. (1, 1) is neither right nor down, and nothing is added to the prefix.
    platform::GameObject* spare = BattlePoolManager::getInstance().spawnSpriteElement();
    ElementFenceControl::getInstance()->viewObject(spare, CoordinateInt(1, 1));
    EXPECT_EQ(SpriteOf(spare), "element_fence_");
    EXPECT_EQ(OrderOf(spare), static_cast<int32_t>(BattleOrderInLayer::Fence));

    const auto bearIce = Shown(ItemType_BearBottomIce);
    EXPECT_EQ(SpriteOf(ObjectOf(bearIce)), "element_ice_bear");
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(BlockerViewTest, AClearedHardStoneFliesToItsIconAndReportsOnceWhenItLands) {
    const auto stones = ItemsOf(ItemType_HardStone);
    ASSERT_EQ(stones.size(), 2u);
    // Read before the hit, since the stone's object is gone right after it; the flying copy has to
    // start from this place.
    const platform::Vector3 cell = ObjectOf(stones[0])->transform().position();
    Hit(stones[0], 0);
    EXPECT_EQ(ObjectOf(stones[0]), nullptr);
    EXPECT_EQ(OutCount("eff_element_hardrock"), 1);
    platform::GameObject* shake = OutInstance("eff_hardrock_shake");
    ASSERT_NE(shake, nullptr);
    EXPECT_NEAR(shake->transform().position().x, cell.x, 1e-4f);
    EXPECT_EQ(shake->GetComponentInChildren<platform::SpriteRenderer>()->sortingOrder(), 1);

    // The landing is pinned between two checks: no report after 57 frames, one report after 59,
    // which is about 0.98 s.
    Step(57);  // 0.95 s: still on its way
    EXPECT_EQ(Reports(), "");
    EXPECT_TRUE(IsOut(shake));
    EXPECT_NEAR(shake->transform().localScale().x, 0.8f, 1e-3f);
    Step(2);
    EXPECT_EQ(Reports(), "29x1");
    EXPECT_FALSE(IsOut(shake));
    // Another second passes to show that the landing is not reported again.
    Step(60);
    EXPECT_EQ(Reports(), "29x1");

    // A battle that ends while a stone flies hears nothing of it.
    Hit(stones[1], 0);
    // Ten frames are far short of the landing, so the battle ends in the middle of the flight.
    Step(10);
    platform::GameObject* flying = OutInstance("eff_hardrock_shake");
    ASSERT_NE(flying, nullptr);
    EXPECT_NE(flying->GetComponent<FishAnimation>(), nullptr);
    battle_->gameOver();
    Step(60);
    // The text still holds the first stone's report, so an unchanged value means the second stone
    // added none.
    EXPECT_EQ(Reports(), "29x1");
    EXPECT_EQ(flying->GetComponent<FishAnimation>(), nullptr);  // nothing flies the pooled object on its next use
    ExpectEverythingBack();
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// The covers sample level has a hard stone but no hard-stone mission.
class BlockerWithoutMissionTest : public elementtest::ElementLevelFixture {
protected:
    BlockerWithoutMissionTest() : ElementLevelFixture(battletest::SampleLevel("covers.json")) {}
};

// Without the mission there is nothing to fly to: the stone is removed at once and no report
// follows. Two particles are expected because both hits, to 1 and to 0, play one.
TEST_F(BlockerWithoutMissionTest, AHardStoneOutsideItsMissionGoesAtOnceWithItsParticle) {
    const auto stone = ItemsOf(ItemType_HardStone).front();
    Hit(stone, 1);
    EXPECT_EQ(SpriteOf(ObjectOf(stone)), "element_hardrock1");
    // Lets the first hit's sound interval run out; otherwise the second hit's clip could be held
    // back.
    Step(15);
    mixer_->clear();
    Hit(stone, 0);
    Step();
    EXPECT_EQ(ObjectOf(stone), nullptr);
    EXPECT_EQ(OutInstance("eff_hardrock_shake"), nullptr);
    EXPECT_EQ(OutCount("eff_element_hardrock"), 2);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"sfx_hardstone_clear"});
    // Longer than the flight of just under 60 frames seen with the mission, so a late report would
    // show up here.
    Step(70);
    EXPECT_EQ(Reports(), "");
}

// The nightmare battle's mission trail reports the stone; its view only takes it away.
class BlockerNightmareTest : public elementtest::ElementLevelFixture {
protected:
    BlockerNightmareTest() : ElementLevelFixture(kBlockerLevel, 2) {}
};

// Uses the same board and mission as the flying test, so only the battle's kind can account for
// the missing flight. The 70 frames outlast a normal flight.
TEST_F(BlockerNightmareTest, InANightmareBattleAClearedHardStoneFliesNowhere) {
    const auto stone = ItemsOf(ItemType_HardStone).front();
    Hit(stone, 0);
    EXPECT_EQ(ObjectOf(stone), nullptr);
    EXPECT_EQ(OutInstance("eff_hardrock_shake"), nullptr);
    Step(70);
    EXPECT_EQ(Reports(), "");
}

// The real engine's hammer on the board: its own hit messages reach the views.
TEST_F(BlockerViewTest, TheEnginesHammerHitsReachTheViews) {
    // The tests above send their hits with Hit; here the battle has to be running so that the
    // engine works out the hit itself.
    battle_->StartBattle();
    // This corner's snow has level 1, so a single hammer blow is enough to clear it.
    const auto snow = ItemAt(ItemType_Snow, 0, 0);
    ASSERT_TRUE(snow && ObjectOf(snow));
    Hammer(0, 0);
    // Waits up to two seconds but stops as soon as the object is gone, so the test does not depend
    // on how long the hammer takes.
    for (int frame = 0; frame < 120 && ObjectOf(snow); ++frame) Step();
    EXPECT_EQ(ObjectOf(snow), nullptr);
    EXPECT_EQ(snow->ItemLevel(), 0);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
