#include <gtest/gtest.h>

#include <string>

#include "battle/elements/ElementViewTestSupport.h"
#include "battle/elements/candies/BlackCandy.h"
#include "battle/elements/candies/Bowling.h"
#include "battle/elements/candies/JellyCake.h"
#include "battle/elements/candies/Mailbox.h"
#include "battle/elements/candies/PiecesCoin.h"
#include "battle/elements/candies/PiecesShell.h"
#include "battle/elements/candies/PoppingCandy.h"
#include "battle/view/BattleUtils.h"
#include "engine/elements/kinds/ItemBlackCandy.h"
#include "engine/elements/kinds/ItemJellyCake.h"
#include "engine/elements/kinds/ItemMailBox.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "platform/render/Sprite.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"

namespace {

using namespace MatchThree;
using elementtest::FixtureLevel;

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The animation on track 0 of a part's skeleton, and whether its skeleton has that animation.
std::string Playing(const platform::GameObject* object, const std::string& part, bool* known = nullptr) {
    const platform::GameObject* child = object ? object->FindChild(part) : nullptr;
    auto* skeleton = child ? child->GetComponent<platform::SkeletonPlayer>() : nullptr;
    const auto entry = skeleton && skeleton->valid() ? skeleton->state().GetCurrent(0) : nullptr;
    if (!entry) return "";
    if (known) *known = skeleton->state().data().FindAnimation(entry->animationName()) != nullptr;
    return entry->animationName();
}

class CandyViewTest : public elementtest::ElementBattleFixture {};

// Coins hit together fly and report one each; the bonus feedback plays once for the coins that
// land within a second of it and again for a coin that lands later.
TEST_F(CandyViewTest, CoinsReportOneEachAndTheBonusFeedbackPlaysAtMostOnceASecond) {
    Enter(FixtureLevel({}, "44, 5",
                       {"[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]", "[0,0,14,1,0,0,14,1,0,0,14,1,0,0,14,1,0,0]", "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]",
                        "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]", "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]", "[0,0,0,0,0,0,0,0,14,1,0,0,0,0,0,0,0,0]"}),
          BattleType::bonuslevel);  // the pool prepares coins for bonus battles and full-board levels
    BattleUtils::lastTime = 0;
    const auto lone = Director()->piecesAtColumnRow(4, 5);
    ASSERT_TRUE(lone && lone->PiecesType == PiecesType_Coin);
    platform::GameObject* loneObject = ObjectOf(lone->ObjUUID());
    ASSERT_NE(loneObject, nullptr);
    ASSERT_NE(loneObject->GetComponent<ElementItem::PiecesCoin>(), nullptr);

    Director()->useHorPropAtRow(1);
    Seconds(1.5f);

    EXPECT_EQ(Reports(), "44x1,44x1,44x1,44x1");
    EXPECT_EQ(Feedbacks(), 1);
    EXPECT_GE(Played("sfx_collection"), 1);  // the audio manager does not repeat a clip that just started
    Settle();

    Director()->useHammerItem(lone->Column, lone->Row);
    Seconds(1.5f);
    EXPECT_EQ(Count(Reports(), "44x1"), 5);
    EXPECT_EQ(Feedbacks(), 2);  // more than a second after the first
    EXPECT_EQ(Played("sfx_collection"), 2);  // once for the four landing together, once for the fifth
    EXPECT_EQ(ObjectOf(lone->ObjUUID()), nullptr);
    Settle();
    EXPECT_EQ(OutCount(static_cast<int32_t>(FrameType::PiecesCoin)), 0);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// A coin matched twice (the match view and the coin's own road both call it) flies once.
TEST_F(CandyViewTest, ACoinCalledTwiceForOneMatchFliesAndReportsOnce) {
    Enter(FixtureLevel({}, "44, 1", {"[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]", "[0,0,0,0,0,0,0,0,14,1,0,0,0,0,0,0,0,0]"}), BattleType::bonuslevel);
    const auto coin = Director()->piecesAtColumnRow(4, 1);
    ASSERT_TRUE(coin);
    platform::GameObject* object = ObjectOf(coin->ObjUUID());
    ASSERT_NE(object, nullptr);
    auto* item = object->GetComponent<ElementItem::PiecesCoin>();
    item->OnItemMatch(coin, object);
    item->OnItemMatch(coin, object);
    Seconds(1.5f);
    EXPECT_EQ(Reports(), "44x1");
    EXPECT_EQ(Played("sfx_collection"), 1);
}

// The level file allows any shell level from 1; the art has levels 1 to 3. Every animation a
// shell plays is one its skeleton has, a shell above level 3 looks like level 3 until it comes
// into the range, and the last hit opens it and sends its pearl.
TEST_F(CandyViewTest, ShellsPlayOnlyTheirArtsLevelsAndTheLastHitSendsThePearl) {
    Enter(FixtureLevel({}, "41, 9", {"[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]", "[0,0,13,1,0,0,13,2,0,0,13,3,0,0,13,5,0,0]"}));
    const int32_t columns[] = {1, 3, 5, 7};
    platform::GameObject* shells[4] = {};
    uint64_t ids[4] = {};
    for (int i = 0; i < 4; ++i) {
        const auto pieces = Director()->piecesAtColumnRow(columns[i], 1);
        ASSERT_TRUE(pieces && pieces->PiecesType == PiecesType_Shell);
        ids[i] = pieces->ObjUUID();
        shells[i] = ObjectOf(ids[i]);
        ASSERT_NE(shells[i], nullptr);
    }
    const char* breaths[] = {"breath_1_huizhang", "breath_2", "breath_3", "breath_3"};
    for (int i = 0; i < 4; ++i) {
        bool known = false;
        EXPECT_EQ(Playing(shells[i], "body", &known), breaths[i]);
        EXPECT_TRUE(known) << breaths[i];
        EXPECT_EQ(Playing(shells[i], "top"), breaths[i]);
    }

    Director()->useHorPropAtRow(1);
    ASSERT_TRUE(StepUntil([&] { return shells[3]->GetComponent<ElementItem::PiecesShell>()->Level() == 4; }));
    const char* afterHit[] = {"out", "lv_2_1_huizhang", "lv_3_2", "breath_3"};
    for (int i = 0; i < 4; ++i) {
        bool known = false;
        EXPECT_EQ(Playing(shells[i], "body", &known), afterHit[i]);
        EXPECT_TRUE(known) << afterHit[i];
    }
    EXPECT_EQ(Played("sfx_shell_clear"), 1);
    EXPECT_EQ(Played("sfx_shell_open"), 1);
    EXPECT_EQ(Played("sfx_shell_unlock"), 1);
    Seconds(1.5f);
    EXPECT_EQ(Reports(), "41x1");
    EXPECT_EQ(ObjectOf(ids[0]), nullptr);  // given back once "out" has played
    EXPECT_EQ(Playing(shells[1], "body"), "breath_1_huizhang");
    EXPECT_EQ(Playing(shells[2], "body"), "breath_2");
    EXPECT_EQ(shells[3]->GetComponent<ElementItem::PiecesShell>()->Level(), 4);
    // A repeated call for a level the shell shows already changes nothing.
    const auto pieces = Director()->getPiecesWithID(ids[1]);
    shells[1]->GetComponent<ElementItem::PiecesShell>()->OnItemMatch(pieces, 1);
    EXPECT_EQ(Playing(shells[1], "body"), "breath_1_huizhang");
    Settle();
    EXPECT_EQ(OutCount(static_cast<int32_t>(FrameType::ShellPearlCollect)), 0);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// The first hit opens the door and sends nothing; then each hit sends the next bottle, from
// bottle 0 to bottle 5, and reports it; the last one closes the box, which leaves the board.
TEST_F(CandyViewTest, BowlingOpensThenSendsBottleAfterBottleWithAReportEach) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]",
                        "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[67,6],[],[],[],[],[]]"},
                       "47, 9"));
    const auto box = ItemAt(3, 4, ItemType_Bowling);
    ASSERT_TRUE(box);
    platform::GameObject* object = ObjectOf(box->ObjUUID());
    ASSERT_NE(object, nullptr);
    auto* bowling = object->GetComponent<ElementItem::Bowling>();
    ASSERT_NE(bowling, nullptr);
    EXPECT_EQ(bowling->CurrentLevel(), 6);

    Director()->useHammerItem(3, 4);
    Seconds(1.0f);
    EXPECT_EQ(Reports(), "");
    EXPECT_EQ(Played("sfx_bowling_box_open"), 1);
    EXPECT_FALSE(object->FindChild("root/box_front")->activeSelf());
    for (int32_t bottle = 0; bottle < 6; ++bottle) {
        Settle();
        Director()->useHammerItem(3, 4);
        Seconds(1.5f);
        EXPECT_EQ(Count(Reports(), "47x1"), bottle + 1) << "bottle " << bottle;
        for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(bowling->Bottle(i)->activeSelf(), i > bottle) << "after bottle " << bottle << ": " << i;
    }
    EXPECT_EQ(Played("sfx_bowling_collect"), 6);
    EXPECT_EQ(Played("sfx_bowling_box_close"), 1);
    EXPECT_EQ(ObjectOf(box->ObjUUID()), nullptr);
    EXPECT_EQ(OutCount(static_cast<int32_t>(SkeletonType::Bowling)), 0);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// A popping candy above level 5 breathes as level 5 and sweeps while it stays there; each hit
// reports the levels it removed, and the one that empties it clears it.
TEST_F(CandyViewTest, PoppingCandyReportsTheLevelsEachHitRemoves) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[39,6],[],[],[],[]]"}, "27, 9"));
    const auto candy = ItemAt(4, 1, ItemType_PoppingCandy);
    ASSERT_TRUE(candy);
    platform::GameObject* object = ObjectOf(candy->ObjUUID());
    EXPECT_EQ(Playing(object, "body"), "breath_lv5");
    const char* plays[] = {"sweep_5_5", "subtract_5_4", "subtract_4_3", "subtract_3_2", "subtract_2_1", "subtract_1_0"};
    for (int hit = 0; hit < 6; ++hit) {
        Director()->useHammerItem(4, 1);
        ASSERT_TRUE(StepUntil([&] { return object->GetComponent<ElementItem::PoppingCandy>()->CurItemLevel() == 5 - hit; })) << hit;
        EXPECT_EQ(Playing(object, "body"), plays[hit]);
        Settle();
    }
    Seconds(1.5f);
    EXPECT_EQ(Reports(), "27x1,27x1,27x1,27x1,27x1,27x1");
    EXPECT_EQ(ObjectOf(candy->ObjUUID()), nullptr);
    EXPECT_EQ(OutCount(static_cast<int32_t>(SkeletonType::PoppingCandy)), 0);
    EXPECT_EQ(OutCount(static_cast<int32_t>(FrameType::PoppingCandyCollect)), 0);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// One hit may take several levels: the candy plays the subtract animation from the level above the
// new one and reports every level it lost.
TEST_F(CandyViewTest, APoppingCandyHitFromThreeToOneReportsTwo) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[39,3],[],[],[],[]]"}, "27, 9"));
    const auto candy = ItemAt(4, 1, ItemType_PoppingCandy);
    ASSERT_TRUE(candy);
    platform::GameObject* object = ObjectOf(candy->ObjUUID());
    EXPECT_EQ(Playing(object, "body"), "breath_lv3");
    battle_->gamePause();
    candy->ItemLevel(1);
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(candy, MatchType_Bomb));
    EXPECT_EQ(Playing(object, "body"), "subtract_2_1");
    EXPECT_EQ(object->GetComponent<ElementItem::PoppingCandy>()->ClearLevel(), 2);
    Seconds(1.5f);
    EXPECT_EQ(Reports(), "27x2");
    EXPECT_EQ(ObjectOf(candy->ObjUUID()), object);
}

// In a nightmare battle the bottles do not fly and the box reports nothing itself (the nightmare
// trails of the match view report its six units, one each); the box still opens, empties and
// leaves.
TEST_F(CandyViewTest, InANightmareBattleBowlingSendsNoBottleButStillClears) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]",
                        "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[67,6],[],[],[],[],[]]"},
                       "47, 9"),
          BattleType::nightmare);
    const auto box = ItemAt(3, 4, ItemType_Bowling);
    ASSERT_TRUE(box);
    for (int hit = 0; hit < 7; ++hit) {
        Settle();
        Director()->useHammerItem(3, 4);
        Seconds(0.3f);
    }
    Seconds(1.5f);
    EXPECT_EQ(Reports(), "47x1,47x1,47x1,47x1,47x1,47x1");
    EXPECT_EQ(ObjectOf(box->ObjUUID()), nullptr);
    EXPECT_EQ(OutCount(static_cast<int32_t>(SkeletonType::Bowling)), 0);
}

// Neighbours are joined by one line each, drawn by the left or the lower candy; a candy cleared
// by a hit is not cleared again by the engine's black-candy message.
TEST_F(CandyViewTest, BlackCandiesDrawOneLinePerPairAndClearOnce) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]",
                        "[[],[],[42,2],[42,2],[],[42,1],[],[],[]]", "[[],[],[],[],[],[42,2],[],[],[]]"},
                       "1, 99"));
    const auto object = [this](int32_t column, int32_t row) { return ObjectOf(ItemAt(column, row, ItemType_BlackCandy)->ObjUUID()); };
    EXPECT_EQ(Playing(object(2, 3), "line_right"), "line_right");
    EXPECT_EQ(Playing(object(3, 3), "line_right"), "");
    EXPECT_EQ(Playing(object(2, 3), "line_up"), "");
    EXPECT_EQ(Playing(object(5, 3), "line_up"), "line_up");
    EXPECT_EQ(Playing(object(5, 4), "line_up"), "");
    EXPECT_EQ(Playing(object(5, 3), "body"), "level1");
    EXPECT_FALSE(object(5, 3)->GetComponent<ElementItem::BlackCandy>()->CanLighting());
    EXPECT_TRUE(object(2, 3)->GetComponent<ElementItem::BlackCandy>()->CanLighting());
    EXPECT_EQ(ElementBlackCandyControl::getInstance()->CandyCount(), 4u);
    EXPECT_TRUE(ElementBlackCandyControl::getInstance()->LightLoopRunning());

    battle_->gamePause();
    const auto candy = ItemAt(5, 3, ItemType_BlackCandy);
    platform::GameObject* candyObject = object(5, 3);
    auto* body = candyObject->FindChild("body")->GetComponent<platform::SkeletonPlayer>();
    candy->ItemLevel(0);
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(candy, MatchType_Normal));
    const auto clearing = body->state().GetCurrent(0);
    ASSERT_TRUE(clearing);
    EXPECT_EQ(clearing->animationName(), "break1_0");
    EXPECT_EQ(Playing(candyObject, "line_up"), "line_up_out");
    MsgDispatch::getInstance().postMsg(Msg_BlackCandyMatch, std::make_shared<MsgBlackCandyMatch>(std::vector{std::dynamic_pointer_cast<ItemBlackCandy>(candy)}));
    EXPECT_EQ(body->state().GetCurrent(0), clearing);  // not started again
    EXPECT_EQ(ElementBlackCandyControl::getInstance()->CandyCount(), 3u);
    Seconds(0.6f);
    EXPECT_EQ(ObjectOf(candy->ObjUUID()), nullptr);
}

// Every 5 s the glimmer runs over a candy of level 2 or more for a 20-frame window of its animation.
TEST_F(CandyViewTest, TheLightLoopLightsALoneCandyEveryFiveSeconds) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[42,2],[],[],[],[]]"}, "1, 99"));
    platform::GameObject* object = ObjectOf(ItemAt(4, 1, ItemType_BlackCandy)->ObjUUID());
    platform::GameObject* glimmer = object->FindChild("lighting");
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(StepUntil([&] { return glimmer->activeSelf(); }, 5 * 60 + 5)) << round;
        EXPECT_EQ(Playing(object, "lighting"), "electric_flow");
        const auto entry = glimmer->GetComponent<platform::SkeletonPlayer>()->state().GetCurrent(0);
        ASSERT_TRUE(entry);
        EXPECT_NEAR(entry->animationEnd() - entry->animationStart(), 20.0f / 30.0f, 1e-4f);
        EXPECT_TRUE(StepUntil([&] { return !glimmer->activeSelf(); }, 45)) << round;
    }
}

// The cake's four cells share one object at the top-left cell; a hit crumbles only its own
// corner, and the engine's blast clears the cake once the blast has run.
TEST_F(CandyViewTest, AJellyCakeIsOneObjectWhoseCornersCrumbleApartUntilTheBlast) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[],[],[],[],[]]",
                        "[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[33,2],[],[],[],[],[]]"},
                       "1, 99"));
    const auto reality = std::dynamic_pointer_cast<ItemJellyCake>(ItemAt(3, 4, ItemType_JellyCake));
    ASSERT_TRUE(reality && reality->isReality());
    platform::GameObject* object = ObjectOf(reality->ObjUUID());
    ASSERT_NE(object, nullptr);
    for (const auto& cell : reality->getLinkedObject()) EXPECT_EQ(ObjectOf(cell->ObjUUID()), nullptr);
    const auto sprite = [object](const char* corner) {
        return object->FindChild(std::string("root/") + corner)->GetComponent<platform::SpriteRenderer>()->sprite()->name();
    };
    EXPECT_EQ(sprite("left_top"), "element_jellycake_1_2");
    EXPECT_EQ(sprite("right_bottom"), "element_jellycake_3_2");

    battle_->gamePause();
    std::shared_ptr<ItemBase> rightTop;
    for (const auto& cell : reality->getLinkedObject())
        if (cell->CornerType == SquareCorner_RightTop) rightTop = cell;
    ASSERT_TRUE(rightTop);
    rightTop->ItemLevel(1);
    MsgDispatch::getInstance().postMsg(Msg_ItemMatch, std::make_shared<MsgItemMatch>(rightTop, MatchType_Normal));
    EXPECT_EQ(sprite("right_top"), "element_jellycake_2_1");
    EXPECT_EQ(sprite("left_top"), "element_jellycake_1_2");
    EXPECT_TRUE(object->FindChild("frame_ani/eff_jellycake_2_1")->activeSelf());
    Seconds(0.5f);
    EXPECT_FALSE(object->FindChild("frame_ani/eff_jellycake_2_1")->activeSelf());  // hidden once played

    MsgDispatch::getInstance().postMsg(Msg_JellyCakeBombStart, std::make_shared<MsgJellyCakeBombStart>(reality, std::vector<std::shared_ptr<ItemJellyCake>>{}));
    EXPECT_FALSE(object->FindChild("root")->activeSelf());
    EXPECT_TRUE(object->FindChild("boom_up")->activeSelf());
    Seconds(0.5f);
    EXPECT_EQ(ObjectOf(reality->ObjUUID()), nullptr);
    EXPECT_EQ(OutCount(static_cast<int32_t>(SkeletonType::JellyCake)), 0);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// A hit while a letter is still coming out queues the next; each letter flies and is reported,
// and the engine's close message closes the box, which stays.
TEST_F(CandyViewTest, AMailBoxQueuesALetterPerHitAndClosesWhenTheEngineSays) {
    Enter(FixtureLevel({"[[],[],[],[],[],[],[],[],[]]", "[[],[],[],[],[57,1],[],[],[],[]]"}, "40, 9"));
    const auto box = std::dynamic_pointer_cast<ItemMailBox>(ItemAt(4, 1, ItemType_MailBox));
    ASSERT_TRUE(box);
    platform::GameObject* object = ObjectOf(box->ObjUUID());
    ASSERT_NE(object, nullptr);
    battle_->gamePause();
    auto* mailbox = object->GetComponent<ElementItem::Mailbox>();
    mailbox->OnItemMatch(box, 1);
    mailbox->OnItemMatch(box, 1);
    EXPECT_EQ(Playing(object, "body"), "tuxin");
    Seconds(3.0f);
    EXPECT_EQ(Reports(), "40x1,40x1");
    EXPECT_EQ(OutCount(static_cast<int32_t>(FrameType::MailboxCollect)), 0);
    MsgDispatch::getInstance().postMsg(Msg_MailBoxClose, std::make_shared<MsgMailBoxClose>(std::vector{box}));
    EXPECT_EQ(Playing(object, "body"), "close");
    Seconds(1.0f);
    EXPECT_EQ(ObjectOf(box->ObjUUID()), object);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
