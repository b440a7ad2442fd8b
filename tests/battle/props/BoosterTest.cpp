/*
 * Checks what becomes of boosters handed to the battle by name. Those that turn pieces are counted
 * by kind into one of three lists and wait there until handlePropUsedEveryStep runs on a settled
 * board; the engine then turns pieces and reports them, and the views follow with throws, bullets
 * and a later change of shape. Step and coin boosters bypass the lists. ChangeRecorder hears the
 * engine's side, while the fixture reads lists, objects and sounds, so a test can tell the two
 * apart. The last tests feed in script numbers that are no cell or point.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioManager.h"
#include "battle/elements/ElementProperty.h"
#include "battle/props/PropsFixture.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace {

using namespace MatchThree;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

// The engine's reports of pieces turned special, each as the list of changed pieces.
struct ChangeRecorder : MsgDispatchDelegate {
    // The bus is given a plain pointer to this object, so the destructor has to take it off again
    // before the object is gone.
    ChangeRecorder() { MsgDispatch::getInstance().registMsgReceive(this); }
    ~ChangeRecorder() override { MsgDispatch::getInstance().removeMsgReceive(this); }
    void receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) override {
        // The type is tested first because the cast itself checks nothing. The list is copied, so
        // it can be read after the message is gone.
        if (type == Msg_RandomChangeToEffectPieces) reports.push_back(static_cast<const MsgRandomChangeToEffectPieces&>(*msg).effectPiecesList);
    }
    static std::vector<PiecesEffectType> KindsOf(const std::vector<std::shared_ptr<Pieces>>& pieces) {
        std::vector<PiecesEffectType> kinds;
        for (const auto& piece : pieces) kinds.push_back(piece->getEffectType());
        return kinds;
    }
    std::vector<std::vector<std::shared_ptr<Pieces>>> reports;
};

class BoosterTest : public propstest::PropsFixture {
protected:
    int PlaysOf(const std::string& clip) const {
        const auto calls = mixer_->callsOf(platform::NullAudioBackend::Call::Play);
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const auto& call) { return call.clip == clip; }));
    }
    // The battle's clips reach the playlist over its first frames.
    void WaitForClip(int32_t id) {
        // Gives up quietly after 600 frames or without an audio manager; a clip that never arrived
        // then shows up in the caller's count of plays.
        AudioManager* audio = GameApp::App().AudioMgr();
        for (int frame = 0; frame < 600 && audio && !audio->PlaylistClip(id); ++frame) Step();
    }
    // The kind the view shows, which can lag behind the engine's getEffectType while a throw or
    // bullet is under way. PiecesEffect_None also stands for a piece without an object or
    // property.
    PiecesEffectType ShownKind(const std::shared_ptr<Pieces>& piece) const {
        const platform::GameObject* object = battle_->getElementObject(piece->ObjUUID());
        const auto* property = object ? object->GetComponent<ElementProperty>() : nullptr;
        return property ? property->EffectType : PiecesEffect_None;
    }
    const PropUseControl::EffectCountList& List(int index) const { return Props().PropLists()[static_cast<std::size_t>(index)]; }
};

TEST_F(BoosterTest, BeforeLevelBoostersWaitForTheBoardThenTurnPiecesSpecialInTheirStyle) {
    Enter("", 1, false);
    ChangeRecorder changes;
    // With both flags false the names go into the buff_and_before_level list; a true last flag, as
    // in later tests, picks level_adbox instead.
    battle_->handlePropUsedBeforeLevel({{1, "Prop_8"}, {2, "Prop_10"}}, false, false);
    // Not yet waiting for a swap: nothing placed and nothing lost.
    EXPECT_THAT(changes.reports, IsEmpty());
    EXPECT_THAT(List(PropUseControl::buff_and_before_level), ElementsAre(Pair(PiecesEffect_Bomb, 1), Pair(PiecesEffect_Fish, 1)));

    WaitForClip(104);
    ASSERT_TRUE(Settle());
    battle_->handlePropUsedEveryStep();
    ASSERT_EQ(changes.reports.size(), 1u);
    const auto changed = changes.reports.front();
    EXPECT_THAT(ChangeRecorder::KindsOf(changed), UnorderedElementsAre(PiecesEffect_Bomb, PiecesEffect_Fish));
    EXPECT_THAT(List(PropUseControl::buff_and_before_level), IsEmpty());
    const auto throws = OutInstances("eff_throw");
    ASSERT_EQ(throws.size(), 2u);
    for (const auto& piece : changed) {
        const platform::Vector3 at = battle_->getElementObject(piece->ObjUUID())->transform().position();
        EXPECT_TRUE(std::any_of(throws.begin(), throws.end(), [&](const platform::GameObject* t) {
            return std::abs(t->transform().position().x - at.x) < 0.01f && std::abs(t->transform().position().y - at.y) < 0.01f;
        }));
    }
    Step();
    EXPECT_EQ(PlaysOf("sfx_prop_before_level"), 1);  // once for both: the mixer spaces a clip's plays
    // The engine's pieces changed kind within the call above; their views are given 0.9 s to catch
    // up.
    StepSeconds(0.9f);
    for (const auto& piece : changed) EXPECT_EQ(ShownKind(piece), piece->getEffectType());
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(BoosterTest, BeforeLevelNamesCountIntoKindsInTheirOrder) {
    Enter("", 1, false);
    battle_->handlePropUsedBeforeLevel({{1, "Prop_1"}, {2, "Prop_8"}, {3, "Prop_99"}}, false, true);
    // Equal kinds share one entry, so three pieces make two entries: bomb with a count of 2, and
    // one line piece whose direction the test leaves open.
    const auto& list = List(PropUseControl::level_adbox);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_THAT(list[0], Pair(PiecesEffect_Bomb, 2));
    EXPECT_TRUE(list[1].first == PiecesEffect_Horizontal || list[1].first == PiecesEffect_Vertical);
    EXPECT_EQ(list[1].second, 1);
    EXPECT_THAT(List(PropUseControl::buff_and_before_level), IsEmpty());
}

TEST_F(BoosterTest, OneCallInTheWaitPlacesEveryListMachineBoostersFirst) {
    ChangeRecorder changes;  // ahead of the views on the bus: it hears the reports in the order they are posted
    Enter("", 1, false);
    battle_->handlePropUsedBeforeLevel({{1, "Prop_2"}}, false, false);
    battle_->handlePropUsedBeforeLevel({{1, "Prop_10"}}, false, true);
    battle_->handleMachineBoosterBeforeLevel({{1, "Prop_8"}});
    ASSERT_TRUE(Settle());
    // The lists were filled in the order before level, ad box, machine, but are placed in the
    // order machine (bomb), before level (colour), ad box (fish). The sequence of the handle calls
    // does not decide it.
    battle_->handlePropUsedEveryStep();
    ASSERT_EQ(changes.reports.size(), 3u);
    EXPECT_THAT(ChangeRecorder::KindsOf(changes.reports[0]), ElementsAre(PiecesEffect_Bomb));
    EXPECT_THAT(ChangeRecorder::KindsOf(changes.reports[1]), ElementsAre(PiecesEffect_Color));
    EXPECT_THAT(ChangeRecorder::KindsOf(changes.reports[2]), ElementsAre(PiecesEffect_Fish));
    for (int list = 0; list < 3; ++list) EXPECT_THAT(List(list), IsEmpty());
    EXPECT_EQ(Props().PropBeforeLevelIndex(), PropUseControl::level_adbox);  // the style of later reports
    // The machine's bullet reaches its piece 1.9 s later and the piece changes shape there.
    const platform::Vector3 piece = battle_->getElementObject(changes.reports[0].front()->ObjUUID())->transform().position();
    const auto shapeshift = [this] { return battle_->ElementRootObject->FindChild("eff_shapeshifting"); };
    // 1.8 s and then 2.0 s lie on either side of the landing at 1.9 s: first the bullet is out and
    // no shape effect exists, then the effect stands at the piece.
    StepSeconds(1.8f);
    EXPECT_NE(battle_->ElementRootObject->FindChild("fx_questmachine_part_bullet"), nullptr);
    EXPECT_EQ(shapeshift(), nullptr);
    StepSeconds(0.2f);
    ASSERT_NE(shapeshift(), nullptr);
    EXPECT_NEAR(shapeshift()->transform().position().x, piece.x, 0.01f);
    EXPECT_NEAR(shapeshift()->transform().position().y, piece.y, 0.01f);
    EXPECT_EQ(ShownKind(changes.reports[0].front()), PiecesEffect_Bomb);
    battle_->gameReborn(0);  // a continue goes back to the machine's style
    EXPECT_EQ(Props().PropBeforeLevelIndex(), PropUseControl::machines_booster);
}

TEST_F(BoosterTest, StepBoostersAddTheirStepsAtOnceOrWhenTheirThrowLands) {
    Enter();
    WaitForClip(104);
    ASSERT_TRUE(Settle());
    const int32_t steps = Director().getRemainStep();
    // These boosters take effect within the call, without waiting for the board: 3 more steps and
    // doubled fish. "Prop_8", a bomb in other calls, leaves no entry in the lists here.
    battle_->handlePropUsedHighPriority({{1, "Prop_15"}, {2, "Prop_8"}, {3, "Prop_3"}});
    EXPECT_EQ(Director().getRemainStep(), steps + 3);
    EXPECT_TRUE(Director().getLevel()->DoubleAmountFish);
    for (int list = 0; list < 3; ++list) EXPECT_THAT(List(list), IsEmpty());

    // Step boosters from the machine fly to the step panel first; "Prop_1" flies and does nothing.
    battle_->handleMachineBoosterBeforeLevel({{1, "Prop_14"}, {2, "Prop_1"}});
    Step();
    EXPECT_EQ(PlaysOf("sfx_prop_before_level"), 0);
    for (int list = 0; list < 3; ++list) EXPECT_THAT(List(list), IsEmpty());
    // The machine's 2 steps must not count before the landing: the total is still steps + 3 here
    // and becomes steps + 5 in the next 0.2 s.
    StepSeconds(1.8f);
    EXPECT_EQ(Director().getRemainStep(), steps + 3);
    StepSeconds(0.2f);
    EXPECT_EQ(Director().getRemainStep(), steps + 5);

    // A machine booster that turns a piece is announced.
    battle_->handleMachineBoosterBeforeLevel({{1, "Prop_10"}});
    Step();
    EXPECT_EQ(PlaysOf("sfx_prop_before_level"), 1);
}

TEST_F(BoosterTest, ACoinBonusBoosterFliesToItsPanelAndFadesItInWithItsBonus) {
    Enter();
    platform::GameObject* panel = platform::GameObject::Create("ad_extra_coin");
    auto* group = panel->AddComponent<platform::CanvasGroup>();
    auto* text = platform::GameObject::Create("Text", platform::GameObject::Create("value", panel))->AddComponent<platform::Text>();
    text->SetText("+0%");
    panel->SetActive(false);
    lua_.setGlobal("coinPanel", panel);
    // Puts the panel in the script's table of UI objects under its path. It starts hidden and at
    // "+0%", so both the showing and the new text can be seen as changes.
    Run("uiObjects['Top/ad_extra_coin'] = coinPanel");

    battle_->handleMachineBoosterBeforeLevel({{1, "gold_mulitple4"}});
    StepSeconds(1.8f);
    EXPECT_FALSE(panel->activeSelf());
    // Just after the landing the panel is on but still faint, which tells a fade from a sudden
    // switch. The 4 that ends the booster's name reads as "+400%".
    StepSeconds(0.2f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(text->text(), "+400%");
    EXPECT_LT(group->alpha(), 0.5f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(BoosterTest, OnTheFixedCellLevelTheScriptsCellsTurnAndTheListDrains) {
    Enter(battletest::SampleLevel("plain.json"), 7, false);
    ASSERT_TRUE(battle_->NeedShowfixedPosChangeToEffectPieces());
    ChangeRecorder changes;
    // The key is the booster kind and the value is column, then row: { 2, 3 } puts the bomb at
    // column 2, row 3.
    Run("fixedCells[4] = { 2, 3 }; fixedCells[1] = { 6, 1 }");  // bomb, fish
    battle_->handlePropUsedBeforeLevel({{1, "Prop_8"}, {2, "Prop_10"}}, false, false);
    ASSERT_TRUE(Settle());
    battle_->handlePropUsedEveryStep();
    ASSERT_EQ(changes.reports.size(), 1u);
    EXPECT_EQ(Director().piecesAtColumnRow(2, 3)->getEffectType(), PiecesEffect_Bomb);
    EXPECT_EQ(Director().piecesAtColumnRow(6, 1)->getEffectType(), PiecesEffect_Fish);
    // What the engine placed is gone from the list, so the next wait places nothing again.
    EXPECT_THAT(List(PropUseControl::buff_and_before_level), IsEmpty());
    StepSeconds(1.0f);
    ASSERT_TRUE(Settle());
    battle_->handlePropUsedEveryStep();
    // Still the one report from before: an empty list makes the second call place nothing.
    EXPECT_EQ(changes.reports.size(), 1u);
}

// Script numbers that are no cell (NaN, far off any board) are refused with a clear error; the
// booster kind with a good cell is still placed there.
TEST_F(BoosterTest, FixedCellsThatAreNoCellNumbersAreRefused) {
    Enter(battletest::SampleLevel("plain.json"), 7, false);
    // In Lua 0 / 0 is NaN, for which every ordering comparison is false, so a range check has to
    // be written to refuse it; 1e30 and -1e30 do not fit an int32_t. One bad column is enough to
    // refuse the cell, though its row is good.
    for (const char* bad : {"0 / 0", "1e30", "-1e30"}) {
        SCOPED_TRACE(bad);
        Run(std::string("fixedCells[4] = { ") + bad + ", 3 }");
        // Cleared on each round, so that exactly one error per bad number can be asked for.
        log_.clear();
        EXPECT_EQ(Props().GetFixedColumnAndRow(PiecesEffect_Bomb), std::nullopt);
        EXPECT_THAT(ErrorLines(), ElementsAre(HasSubstr("the script's fixed column for a booster")));
    }
    // The bomb's entry still holds the last bad column, so this also shows that one kind's bad
    // cell does not spoil another's.
    Run("fixedCells[1] = { 6, 1 }");
    const auto fish = Props().GetFixedColumnAndRow(PiecesEffect_Fish);
    ASSERT_TRUE(fish);
    EXPECT_EQ(fish->column, 6);
    EXPECT_EQ(fish->row, 1);
}

// A script's touch at a point that is no number maps to no cell (and is logged), never to an
// integer cast of NaN.
TEST_F(BoosterTest, ATouchAtAPointThatIsNoNumberIsOffTheBoard) {
    Enter();
    log_.clear();
    Run("BattleManager.getInstance():touchBegin(Vector2(0 / 0, 100), 0)");
    EXPECT_THAT(ErrorLines(), ElementsAre(HasSubstr("a touch point")));
}

}  // namespace
