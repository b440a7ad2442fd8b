#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/elements/ElementViewTestSupport.h"
#include "battle/elements/dishes/Door.h"
#include "battle/elements/dishes/FruitDish.h"
#include "battle/elements/dishes/Potion.h"
#include "engine/elements/kinds/ItemPotion.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace {

using namespace MatchThree;
using elementtest::FixtureLevel;

TEST(FruitDishStepsTest, EachLevelLostSendsTheNextFruitAndShakesThoseLeft) {
    const auto one = ElementFruitDishControl::StepsOf(8, 7);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].leaving, 1);
    EXPECT_EQ(one[0].shaking, (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8}));
    const auto last = ElementFruitDishControl::StepsOf(2, 0);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].leaving, 7);
    EXPECT_EQ(last[0].shaking, (std::vector<int32_t>{8}));
    EXPECT_EQ(last[1].leaving, 8);
    EXPECT_TRUE(last[1].shaking.empty());
    EXPECT_TRUE(ElementFruitDishControl::StepsOf(3, 3).empty());

    // Right of the target the path starts down and to the left, left of it up and to the right.
    const float w = MatchConfig::Cof_TileWidth, h = MatchConfig::Cof_TileHeight;
    const auto right = ElementFruitDishControl::FlightPath({2, 1, 0}, {0, 5, 0});
    EXPECT_FLOAT_EQ(right[1].x, 2 - 0.5f * w);
    EXPECT_FLOAT_EQ(right[1].y, 1 - 0.25f * h);
    EXPECT_FLOAT_EQ(right[2].x, (0 + right[1].x) / 2 + 0.5f * w);
    EXPECT_FLOAT_EQ(right[2].y, (5 + right[1].y) / 2 + 0.5f * w);
    const auto left = ElementFruitDishControl::FlightPath({-2, 1, 0}, {0, 5, 0});
    EXPECT_FLOAT_EQ(left[1].x, -2 + 0.5f * w);
    EXPECT_FLOAT_EQ(left[1].y, 1 + 0.25f * h);
}

TEST(DoorPlacementTest, AnEntrySitsOnTheEdgeThePiecesLeaveByAndAnExitOnTheirWayIn) {
    const float w = MatchConfig::Cof_TileWidth / 2, h = MatchConfig::Cof_TileHeight / 2;
    struct Case {
        bool in;
        int32_t column, row;
        float x, y, degrees;
    };
    const Case cases[] = {{true, 0, 1, 0, h, 180},   {true, 0, -1, 0, -h, 0},  {true, -1, 0, -w, 0, 90},  {true, 1, 0, w, 0, -90},
                          {false, 0, 1, 0, -h, 0},   {false, 0, -1, 0, h, 180}, {false, -1, 0, w, 0, 90}, {false, 1, 0, -w, 0, -90},
                          {true, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        const auto placed = ElementDoorControl::PlacementOf(c.in, c.column, c.row);
        EXPECT_FLOAT_EQ(placed.offset.x, c.x) << c.in << " " << c.column << "," << c.row;
        EXPECT_FLOAT_EQ(placed.offset.y, c.y) << c.in << " " << c.column << "," << c.row;
        EXPECT_FLOAT_EQ(placed.degrees, c.degrees) << c.in << " " << c.column << "," << c.row;
    }
}

class DishViewTest : public elementtest::ElementBattleFixture {};

// Pieces fall through the sample portal: its entry sits on the bottom edge of its cell, the exit
// on the top edge of its own, turned round; both stay for the battle.
TEST_F(DishViewTest, PortalDoorsSitOnTheEdgesTheFlowCrossesAndStay) {
    Enter(battletest::SampleLevel("structure.json"));
    Seconds(0.5f);
    const float h = MatchConfig::Cof_TileHeight / 2;
    struct End {
        int32_t column, row;
        float y, degrees;
    };
    for (const End& end : {End{4, 6, -h, 0.0f}, End{4, 3, h, 180.0f}}) {
        const auto portal = ItemAt(end.column, end.row, ItemType_Transmit);
        ASSERT_TRUE(portal) << end.row;
        platform::GameObject* door = ObjectOf(portal->ObjUUID());
        ASSERT_NE(door, nullptr) << end.row;
        EXPECT_TRUE(door->activeSelf());
        EXPECT_EQ(door->name(), "Door");
        const platform::Transform& child = door->GetChild(0)->transform();
        EXPECT_FLOAT_EQ(child.localPosition().y, end.y) << end.row;
        EXPECT_NEAR(child.localRotation(), end.degrees, 1e-3f) << end.row;
    }
}

// A dish hit once sends its first fruit to the icon while the seven left shake.
TEST_F(DishViewTest, AFruitDishHitOnceSendsFruitOneAndShowsSeven) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[51,8],[],[],[],[],[]]"}, "33, 9"));
    const auto dish = ItemAt(3, 2, ItemType_FruitDish);
    ASSERT_TRUE(dish);
    platform::GameObject* object = ObjectOf(dish->ObjUUID());
    ASSERT_NE(object, nullptr);
    auto& control = *ElementFruitDishControl::getInstance();
    for (int32_t k = 1; k <= 8; ++k) EXPECT_TRUE(object->FindChild("fruit_" + std::to_string(k))->activeSelf());
    const platform::Vector3 start = object->FindChild("fruit_1")->transform().position();

    Director()->useHammerItem(3, 2);
    ASSERT_TRUE(StepUntil([&] { return *control.CurLevel(object) == 7; }));
    EXPECT_EQ(object->FindChild("box_main")->GetComponent<platform::Animator>()->currentStateName(), "fruitdish_box_shake");
    EXPECT_GT(control.PendingShakes(), 0);
    Seconds(0.25f);
    EXPECT_EQ(control.PendingShakes(), 0);
    for (int32_t k = 2; k <= 8; ++k)
        EXPECT_EQ(object->FindChild("fruit_" + std::to_string(k) + "/fruit")->GetComponent<platform::Animator>()->currentStateName(),
                  "fruitdish_fruit_shake");
    EXPECT_NE(object->FindChild("fruit_1")->transform().position().x, start.x);
    Seconds(0.75f);
    EXPECT_EQ(Reports(), "33x1");
    EXPECT_FALSE(object->FindChild("fruit_1")->activeSelf());
    for (int32_t k = 2; k <= 8; ++k) EXPECT_TRUE(object->FindChild("fruit_" + std::to_string(k))->activeSelf());
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// A hit that takes a dish from 2 to 0 sends fruits 7 and 8 side by side, closes the box and gives
// the dish back a second later; both fruits are reported when their flights end. Only the first step
// may shake (fruit 8, which leaves in the same frame); the second finds the shake under way.
TEST_F(DishViewTest, AHitTakingTheLastTwoLevelsSendsBothFruitsAndTheDishLeaves) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[51,8],[],[],[],[],[]]"}, "33, 9"));
    const auto dish = ItemAt(3, 2, ItemType_FruitDish);
    ASSERT_TRUE(dish);
    platform::GameObject* object = ObjectOf(dish->ObjUUID());
    auto& control = *ElementFruitDishControl::getInstance();
    battle_->gamePause();  // the view hears the hits below
    dish->ItemLevel(2);
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(dish, MatchType_Bomb));
    Seconds(1.0f);
    EXPECT_EQ(Reports(), "33x1,33x1,33x1,33x1,33x1,33x1");
    EXPECT_TRUE(object->FindChild("fruit_7")->activeSelf());
    EXPECT_TRUE(object->FindChild("fruit_8")->activeSelf());
    for (int32_t k = 1; k <= 6; ++k) EXPECT_FALSE(object->FindChild("fruit_" + std::to_string(k))->activeSelf());

    dish->ItemLevel(0);
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(dish, MatchType_Bomb));
    EXPECT_EQ(control.PendingShakes(), 1);
    EXPECT_EQ(object->FindChild("box_main")->GetComponent<platform::Animator>()->currentStateName(), "fruitdish_box_over");
    Seconds(0.8f);
    EXPECT_EQ(Reports(), "33x1,33x1,33x1,33x1,33x1,33x1");  // both still on their way
    Seconds(0.1f);
    EXPECT_EQ(Reports(), "33x1,33x1,33x1,33x1,33x1,33x1,33x1,33x1");
    EXPECT_EQ(ObjectOf(dish->ObjUUID()), object);
    Seconds(0.15f);
    EXPECT_EQ(ObjectOf(dish->ObjUUID()), nullptr);
    EXPECT_EQ(OutCount(static_cast<int32_t>(FrameType::FruitDish)), 0);
}

// In a nightmare battle no fruit flies and the view reports nothing; the fruit that left is hidden
// at once.
TEST_F(DishViewTest, InANightmareBattleTheFruitIsHiddenAtOnceWithoutAReport) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[51,8],[],[],[],[],[]]"}, "33, 9"),
          BattleType::nightmare);
    const auto dish = ItemAt(3, 2, ItemType_FruitDish);
    ASSERT_TRUE(dish);
    platform::GameObject* object = ObjectOf(dish->ObjUUID());
    battle_->gamePause();
    dish->ItemLevel(4);
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(dish, MatchType_Bomb));
    for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(object->FindChild("fruit_" + std::to_string(k))->activeSelf(), k > 4) << k;
    Seconds(1.5f);
    EXPECT_EQ(Reports().find("33x"), std::string::npos);
}

// During the bonus fast-forward the dish stays silent like every other view: no fruit leaves,
// nothing is reported.
TEST_F(DishViewTest, DuringTheFastForwardAHitDishShowsAndReportsNothing) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[51,8],[],[],[],[],[]]"}, "33, 9"));
    const auto dish = ItemAt(3, 2, ItemType_FruitDish);
    ASSERT_TRUE(dish);
    platform::GameObject* object = ObjectOf(dish->ObjUUID());
    battle_->gamePause();
    battle_->IsSkipBalance = true;
    dish->ItemLevel(6);
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(dish, MatchType_Bomb));
    EXPECT_EQ(*ElementFruitDishControl::getInstance()->CurLevel(object), 8);
    Seconds(1.5f);
    EXPECT_EQ(Reports().find("33x"), std::string::npos);
    for (int32_t k = 1; k <= 8; ++k) EXPECT_TRUE(object->FindChild("fruit_" + std::to_string(k))->activeSelf()) << k;
}

// One hit that empties both blue bottles clears them in slot order, each with its sound and
// effect; the last bottle clears the box, which leaves half a second later.
TEST_F(DishViewTest, APotionClearsBothBottlesOfAColourThenTheBoxWithTheLast) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[60,1,1,4,4,5],[],[],[],[],[]]"}, "43, 1"));
    const auto potion = std::dynamic_pointer_cast<ItemPotion>(ItemAt(3, 2, ItemType_Potion));
    ASSERT_TRUE(potion);
    platform::GameObject* object = ObjectOf(potion->ObjUUID());
    ASSERT_NE(object, nullptr);
    auto* view = object->GetComponent<ElementItem::Potion>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentColours(), (ElementItem::Potion::Colours{PiecesType_A, PiecesType_D, PiecesType_D, PiecesType_E}));
    battle_->gamePause();  // the engine stays where it is; the view hears the hits below

    potion->setPotionType(PiecesType_A, PiecesType_None, PiecesType_None, PiecesType_E);
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(potion, MatchType_Normal));
    EXPECT_FALSE(view->Bottle(1)->activeSelf());
    EXPECT_FALSE(view->Bottle(2)->activeSelf());
    EXPECT_TRUE(view->Bottle(0)->activeSelf());
    platform::GameObject* effects = object->FindChild("root/bottle_effects");
    ASSERT_EQ(effects->childCount(), 2u);
    EXPECT_EQ(effects->GetChild(0)->name(), "eff_potion_bottle_blue");
    EXPECT_NEAR(effects->GetChild(0)->transform().position().x, view->GetBottleSlot(1)->transform().position().x, 1e-4f);
    EXPECT_NEAR(effects->GetChild(1)->transform().position().x, view->GetBottleSlot(2)->transform().position().x, 1e-4f);
    EXPECT_GE(Played("sfx_potion_bottle"), 1);
    EXPECT_EQ(Played("sfx_potion_clear"), 0);

    potion->setPotionType(PiecesType_None, PiecesType_None, PiecesType_None, PiecesType_None);
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(potion, MatchType_Normal));
    EXPECT_EQ(effects->childCount(), 4u);
    EXPECT_EQ(Played("sfx_potion_clear"), 1);
    EXPECT_TRUE(object->FindChild("root/box_clear")->activeSelf());
    EXPECT_FALSE(object->FindChild("root/box_back")->activeSelf());
    Seconds(0.4f);
    EXPECT_EQ(ObjectOf(potion->ObjUUID()), object);
    Seconds(0.2f);
    EXPECT_EQ(ObjectOf(potion->ObjUUID()), nullptr);
    EXPECT_EQ(OutCount(static_cast<int32_t>(SkeletonType::Potion)), 0);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// What a gift holds appears 0.048 s after the gift opens, also when the engine posts nothing more.
TEST_F(DishViewTest, AGiftsContentsAppearWithoutALaterMessage) {
    Enter(battletest::SampleLevel("gifts.json"));
    std::vector<std::shared_ptr<BlockBase>> created;
    struct Listener : MsgDispatchDelegate {
        std::vector<std::shared_ptr<BlockBase>>* created;
        BattleManager* battle;
        void receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) override {
            if (type != Msg_GiftPiecesMatch) return;
            for (const auto& element : static_cast<const MsgGiftPiecesMatch&>(*msg).newCreateList) created->push_back(element);
            battle->gamePause();  // the engine posts nothing more from here on
        }
    } listener;
    listener.created = &created;
    listener.battle = battle_.get();
    MsgDispatch::getInstance().registMsgReceive(&listener);
    const auto gift = Director()->piecesAtColumnRow(1, 2);
    ASSERT_TRUE(gift && gift->getEffectType() == PiecesEffect_Gift);
    Director()->useHammerItem(1, 2);
    ASSERT_TRUE(StepUntil([&] { return !created.empty(); }));
    for (const auto& element : created) EXPECT_EQ(ObjectOf(element->ObjUUID()), nullptr);
    Step(1);
    for (const auto& element : created) EXPECT_EQ(ObjectOf(element->ObjUUID()), nullptr);
    Step(2);  // 0.05 s
    for (const auto& element : created) {
        platform::GameObject* object = ObjectOf(element->ObjUUID());
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->parent(), battle_->ElementRootObject.Get());
        const MatchVec2 cell = Director()->pointForColumnRow(element->Column, element->Row);
        EXPECT_FLOAT_EQ(object->transform().localPosition().x, cell.x);
        EXPECT_FLOAT_EQ(object->transform().localPosition().y, cell.y);
    }
    MsgDispatch::getInstance().removeMsgReceive(&listener);
}

// Every flight of a short battle reports once, and every object the views took from the pool is
// back when the battle is over: the pool holds what it made ahead and nothing is out.
TEST_F(DishViewTest, AfterABattleEveryPooledObjectIsBackAndThePoolKeepsItsPreloads) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[60,1,1,2,3,4],[],[]]",
                        "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[67,6],[],[],[39,2],[],[57,1]]"},
                       "43, 9, 47, 9, 27, 9, 40, 9"));
    const int32_t keys[] = {static_cast<int32_t>(SkeletonType::Potion), static_cast<int32_t>(SkeletonType::Bowling),
                            static_cast<int32_t>(SkeletonType::PoppingCandy), static_cast<int32_t>(SkeletonType::MailBox),
                            static_cast<int32_t>(FrameType::PoppingCandyCollect), static_cast<int32_t>(FrameType::MailboxCollect)};
    std::vector<int32_t> held;
    for (int32_t key : keys) held.push_back(HeldCount(key));
    struct Target {
        int32_t column, row;
        ItemTypeEnum kind;
        int hits;
    };
    const Target targets[] = {{6, 2, ItemType_Potion, 4}, {3, 5, ItemType_Bowling, 7}, {6, 5, ItemType_PoppingCandy, 2}, {8, 5, ItemType_MailBox, 2}};
    for (const Target& target : targets)
        for (int hit = 0; hit < target.hits; ++hit) {
            ASSERT_TRUE(ItemAt(target.column, target.row, target.kind)) << target.kind << " hit " << hit;
            Settle();
            Director()->useHammerItem(target.column, target.row);
            Seconds(0.1f);
        }
    Seconds(2.5f);
    // Each unit once: six bowling pins, two candy levels and a letter per mail-box hit.
    const std::string reports = Reports();
    const auto count = [&reports](const std::string& unit) {
        int n = 0;
        for (std::size_t at = reports.find(unit); at != std::string::npos; at = reports.find(unit, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("47x1"), 6) << reports;
    EXPECT_EQ(count("27x1"), 2) << reports;
    EXPECT_EQ(count("40x1"), 2) << reports;
    for (const Target& target : {targets[0], targets[1], targets[2]}) {
        const auto left = ItemAt(target.column, target.row, target.kind);
        EXPECT_FALSE(left) << target.kind << " level " << (left ? left->ItemLevel() : 0);
    }
    for (int32_t key : {keys[0], keys[1], keys[2], keys[4], keys[5]}) EXPECT_EQ(OutCount(key), 0) << PoolAssetName(key);
    EXPECT_EQ(OutCount(keys[3]), 1);  // a mail box stays on the board
    battle_->gameOver();
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(OutCount(keys[i]), 0) << PoolAssetName(keys[i]);
        // Nothing lost; a collect effect needed twice at once has made one more.
        EXPECT_GE(HeldCount(keys[i]), held[i]) << PoolAssetName(keys[i]);
        if (i < 4) {
            EXPECT_EQ(HeldCount(keys[i]), held[i]) << PoolAssetName(keys[i]);
        }
    }
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
