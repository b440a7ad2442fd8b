#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioManager.h"
#include "app/lua/bindings/AppBindings.h"
#include "battle/elements/ElementProperty.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/match/MatchBindings.h"
#include "battle/view/board/ChessWhiteBoardManager.h"
#include "battle/view/effects/ChessBoardShake.h"
#include "battle/view/match/PiecesMatchControl.h"
#include "battle/view/pieces/PiecesObjectControl.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDefine.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/turn/MatchChain.h"
#include "platform/lua/LuaState.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/ui/UIBindings.h"

namespace {

using namespace MatchThree;
using platform::Vector3;
using ::testing::Contains;

TEST(MatchViewTablesTest, ShakeDirectionsCascadeSoundsAndTheCopysWay) {
    struct Case {
        int column, row;
        CoordinateInt direction;
    };
    for (const Case& c : {Case{2, 7, MatchDefine::CoorDirection_BottomRight}, Case{2, 2, MatchDefine::CoorDirection_BottomLeft},
                          Case{7, 2, MatchDefine::CoorDirection_TopLeft}, Case{5, 5, MatchDefine::CoorDirection_TopRight},
                          Case{4, 5, MatchDefine::CoorDirection_BottomRight}}) {
        const CoordinateInt got = PiecesMatchControl::GetPieceCoordinateInChessBoard(c.column, c.row);
        EXPECT_EQ(got.column, c.direction.column) << c.column << "," << c.row;
        EXPECT_EQ(got.row, c.direction.row) << c.column << "," << c.row;
    }
    // "sfx_gem_1" (24) to "sfx_gem_8" (31); bonus 8 and above, and a bonus out of range, play the last.
    EXPECT_EQ(PiecesMatchControl::CascadeSound(1), 24);
    EXPECT_EQ(PiecesMatchControl::CascadeSound(5), 28);
    EXPECT_EQ(PiecesMatchControl::CascadeSound(8), 31);
    EXPECT_EQ(PiecesMatchControl::CascadeSound(9), 31);
    EXPECT_EQ(PiecesMatchControl::CascadeSound(0), 31);

    const platform::Vector2 h{0.5f, 0.4f};
    const auto right = PiecesMatchControl::CalculateTargetElementAnimatePaths({1, 1, 3}, {5, 9, 0}, h);
    EXPECT_EQ(right[0], (Vector3{1.5f, 1.2f, 0}));  // beside the start, on the target's side
    EXPECT_EQ(right[1], (Vector3{3.5f, 5.4f, 0}));  // past the middle
    EXPECT_EQ(right[2], (Vector3{5, 9, 0}));
    const auto left = PiecesMatchControl::CalculateTargetElementAnimatePaths({5, 1, 0}, {1, 9, 0}, h);
    EXPECT_EQ(left[0], (Vector3{4.5f, 0.8f, 0}));
}

// A battle on the plain board, entered but not started: the tests post the engine's messages
// themselves, with real pieces of the board, and step the clock.
class MatchViewTest : public battletest::ReadiedBattleFixture {
protected:
    explicit MatchViewTest(const std::string& level = "plain.json") : ReadiedBattleFixture(battletest::SampleLevel(level)) {
        battle_->intoBattle(1, 0, 0, 0, 3);
        RegisterAppBindings(lua_);
        platform::RegisterUIBindings(lua_);
        RegisterBattleBindings(lua_);
        RegisterMatchBindings(lua_);
        // The battle's clips load over frames.
        AudioManager* audio = GameApp::App().AudioMgr();
        for (int frame = 0; frame < 600 && !audio->PlaylistClip(104); ++frame) Step();
    }
    static int SpawnedCount(const std::string& asset) {
        return platform::GameObject::Find("GameScene/SpawnPool_Battle")->GetComponent<platform::ObjectPool>()->SpawnedCount(asset);
    }
    // The script's mission icon at (2, 5) and its count of arrived units.
    void ListenForMissions() {
        ASSERT_TRUE(lua_.tryRun(R"(
            units = 0
            local battle = BattleManager.getInstance()
            battle:RegisterActionHandler(LuaActionType.GetMissionTargetPosition, function(a, m) return Vector3(2, 5, 0) end)
            battle:RegisterActionHandler(LuaActionType.UpdateMissionProgress, function(a, m, n) units = units + n end)
        )"));
    }
    int Units() const { return lua_.getGlobal<int>("units"); }

    std::shared_ptr<Pieces> At(int column, int row) const { return GameDirector::getInstance()->piecesAtColumnRow(column, row); }
    platform::GameObject* ObjectOf(const std::shared_ptr<Pieces>& pieces) const { return battle_->getElementObject(pieces->ObjUUID()); }
    // A chain of the pieces of row 0 from column 0, all matching.
    std::shared_ptr<MatchChain> Chain(int length, int bonus = 1) const {
        auto chain = std::make_shared<MatchChain>();
        for (int c = 0; c < length; ++c) {
            const auto pieces = At(c, 0);
            pieces->MatchState = MatchState_Matching;
            chain->addPieces(pieces);
        }
        chain->MatchBouns = bonus;
        return chain;
    }
    static void PostChain(const std::shared_ptr<MatchChain>& chain) {
        auto msg = std::make_shared<MsgPiecesNormalMatch>();
        msg->normalMatchList.push_back(chain);
        MsgDispatch::getInstance().postMsg(Msg_NormalMatchChain, msg);
    }
    std::vector<std::string> Played() const {
        std::vector<std::string> played;
        for (const auto& call : mixer_->callsOf(platform::NullAudioBackend::Call::Play)) played.push_back(call.clip);
        return played;
    }

    platform::LuaState lua_;
};

TEST_F(MatchViewTest, AChainOfFiveWithoutMissionShrinksAwayWithItsParticlesAndItsCascadeSound) {
    const auto chain = Chain(5, 9);
    std::vector<platform::GameObject*> objects;
    for (const auto& pieces : chain->getPiecesList()) objects.push_back(ObjectOf(pieces));
    PostChain(chain);
    for (const auto& pieces : chain->getPiecesList()) EXPECT_EQ(ObjectOf(pieces), nullptr);  // the view has taken them over
    EXPECT_EQ(OutInstances("eff_qizi_light").size(), 5u);
    EXPECT_EQ(OutInstances("eff_qizi_point").size(), 5u);
    Step(10);
    EXPECT_THAT(Played(), Contains("sfx_gem_8"));
    EXPECT_LT(objects[0]->transform().localScale().x, 1.0f);
    EXPECT_TRUE(IsOut(objects[0]));
    Step(12);  // past 0.32 s
    for (platform::GameObject* object : objects) EXPECT_FALSE(IsOut(object));
}

TEST_F(MatchViewTest, MissionPiecesFlyOneAfterAnotherAndCountWhereTheyArrive) {
    ListenForMissions();
    const auto chain = Chain(3);
    std::vector<platform::GameObject*> objects;
    for (const auto& pieces : chain->getPiecesList()) {
        pieces->MatchCompleteMission = true;
        objects.push_back(ObjectOf(pieces));
    }
    PostChain(chain);
    Step(40);
    EXPECT_EQ(Units(), 0);
    EXPECT_GT(objects[0]->transform().position().y, 1.0f);  // on its way up to the icon
    Step(9);  // 0.817 s: the first (0.8 s) is there, the second (0.832 s) not yet
    EXPECT_EQ(Units(), 1);
    EXPECT_FALSE(IsOut(objects[0]));
    EXPECT_TRUE(IsOut(objects[1]));
    Step(4);  // 0.883 s: the third left 0.064 s after the first
    EXPECT_EQ(Units(), 3);
    for (platform::GameObject* object : objects) EXPECT_FALSE(IsOut(object));
}

TEST_F(MatchViewTest, AChainMakingASpecialGathersIntoItShowsItAndSendsACopyPerMissionPiece) {
    ListenForMissions();
    const auto chain = Chain(4);
    const auto special = chain->getPiecesList()[1];
    chain->CombineEffectPieces = special;
    special->MatchState = MatchState_None;  // it stays, as the new special
    special->changePiecesEffect(PiecesEffect_Horizontal);
    chain->getPiecesList()[3]->MatchCompleteMission = true;
    platform::GameObject* tobj = ObjectOf(special);
    platform::GameObject* gathering = ObjectOf(chain->getPiecesList()[0]);
    PostChain(chain);
    EXPECT_EQ(tobj->GetComponent<ElementProperty>()->EffectType, PiecesEffect_Horizontal);
    EXPECT_EQ(ObjectOf(special), tobj);
    EXPECT_EQ(OutInstances("eff_effqizi_composed").size(), 1u);
    Step(11);  // 10 frame units: gathered
    EXPECT_THAT(Played(), Contains("sfx_combine_eff_qizi"));
    EXPECT_FALSE(IsOut(gathering));
    EXPECT_TRUE(IsOut(tobj));
    Step(30);  // the pulse is over
    EXPECT_FLOAT_EQ(tobj->transform().localScale().x, 1.0f);
    EXPECT_EQ(Units(), 0);
    Step(30);  // the copy: 0.096 s beside the special, then 0.8 s to the icon
    EXPECT_EQ(Units(), 1);
    EXPECT_EQ(SpawnedCount("element_sprite"), static_cast<int>(battle_->elementObjectCount()));  // the copy went back
}

TEST_F(MatchViewTest, TwoColourBombsOneAboveTheOtherCollideTurnedAndGoBack) {
    const auto a = At(3, 3), b = At(3, 4);
    platform::GameObject* objectA = ObjectOf(a);
    platform::GameObject* objectB = ObjectOf(b);
    MsgDispatch::getInstance().postMsg(Msg_ColorWithColorMatch, std::make_shared<MsgColorWithColorMatch>(a, b));
    EXPECT_FALSE(IsOut(objectA));
    EXPECT_FALSE(IsOut(objectB));
    platform::GameObject* collision = platform::GameObject::Find("GameScene/ElementRoot/quanxiao_plus_qiublur_collision");
    ASSERT_NE(collision, nullptr);
    EXPECT_FLOAT_EQ(collision->transform().localRotation(), 90.0f);
    const platform::ObjectRef<platform::GameObject> ref(collision);
    Step(65);
    EXPECT_THAT(Played(), Contains("sfx_allclear_and_allclear"));
    EXPECT_EQ(ref.Get(), nullptr);  // gone after a second
}

TEST_F(MatchViewTest, AFishAndFishTakeOffFliesItsRocketsAndGivesThemBack) {
    std::vector<FishFlyInfo> fish{{PiecesType_A, FishMix_FishFish, 4, 4, 1, 7, false}, {PiecesType_A, FishMix_FishFish, 4, 4, 7, 1, false}};
    MsgDispatch::getInstance().postMsg(Msg_FishStartFly, std::make_shared<MsgFishStartFly>(fish, std::vector<CoordinateInt>{}));
    EXPECT_EQ(SpawnedCount("fx_rocketfly"), 2);
    EXPECT_NE(platform::GameObject::Find("GameScene/ElementRoot/fish_ani"), nullptr);
    Step(300);
    EXPECT_THAT(Played(), Contains("sfx_fish_and_fish"));
    EXPECT_EQ(SpawnedCount("fx_rocketfly"), 0);
}

TEST_F(MatchViewTest, SingleSpecialsShowTheirBeamTheirBlastWithHighlightsAndShakeTheBoard) {
    ChessBoardShake* shake = platform::GameObject::Find("GameScene")->GetComponent<ChessBoardShake>();
    auto line = std::make_shared<MsgHorizontalMatch>(2, 7, MatchWay_Normal);
    line->left_id = 501;
    line->right_id = 502;
    MsgDispatch::getInstance().postMsg(Msg_HorizontalMatch, line);
    EXPECT_EQ(SpawnedCount("eff_break2"), 1);
    EXPECT_TRUE(shake->IsShaking());

    MsgDispatch::getInstance().postMsg(Msg_BombMatch,
                                       std::make_shared<MsgBombMatch>(4, 4, std::vector<CoordinateInt>{{3, 4}, {5, 4}}));
    EXPECT_EQ(OutInstances("eff_bomb_small").size(), 1u);
    for (const CoordinateInt cell : {CoordinateInt{3, 4}, CoordinateInt{5, 4}, CoordinateInt{4, 4}})
        EXPECT_EQ(ChessWhiteBoardManager::getInstance()->WhiteAt(cell.column, cell.row)->GetComponent<WhiteBoardStatus>()->isActive, 1);
    Step(3);
    EXPECT_THAT(Played(), Contains("sfx_missile"));
    EXPECT_THAT(Played(), Contains("sfx_bomb"));
    Step(120);  // the beam's life is over
    EXPECT_EQ(SpawnedCount("eff_break2"), 0);
}

// In a nightmare battle a mission piece flies nowhere: it goes back at once (the nightmare trails
// show the collection).
TEST_F(MatchViewTest, InANightmareBattleAMissionPieceVanishesAtOnce) {
    ListenForMissions();
    battle_->m_battleType = static_cast<int32_t>(BattleType::nightmare);
    const auto chain = Chain(3);
    chain->getPiecesList()[0]->MatchCompleteMission = true;
    platform::GameObject* mission = ObjectOf(chain->getPiecesList()[0]);
    platform::GameObject* plain = ObjectOf(chain->getPiecesList()[1]);
    PostChain(chain);
    EXPECT_FALSE(IsOut(mission));
    EXPECT_TRUE(IsOut(plain));  // a plain one still shrinks away
    Step(60);
    EXPECT_EQ(Units(), 0);
}

// On the board of the drop rules, whose pool holds the obstacles' effects.
class MatchViewOnDropsTest : public MatchViewTest {
protected:
    MatchViewOnDropsTest() : MatchViewTest("drops.json") {}
};

// A liquorice hit that only took a level is re-skinned and stays; its gear particle is that of the
// level it showed.
TEST_F(MatchViewOnDropsTest, ALiquoriceHitThatOnlyTookALevelIsReskinnedWithTheGearOfItsOldLevel) {
    const auto pieces = At(6, 6);
    platform::GameObject* object = ObjectOf(pieces);
    pieces->PiecesType = PiecesType_Liquorice;
    PiecesObjectControl::getInstance()->updatePiecesProperty(object, pieces);
    object->GetComponent<ElementProperty>()->Level = 2;  // shown before the hit
    pieces->ItemLevel(1);
    pieces->MatchState = MatchState_None;
    MsgDispatch::getInstance().postMsg(Msg_PiecesMatch, std::make_shared<MsgPiecesMatch>(pieces, MatchType_Horizontal, MatchWay_Normal));
    EXPECT_EQ(OutInstances("eff_element_obstacle_gear_lv2").size(), 1u);
    EXPECT_EQ(ObjectOf(pieces), object);
    EXPECT_EQ(object->GetComponent<ElementProperty>()->Level, 1);
    Step(30);
    EXPECT_TRUE(IsOut(object));
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.0f);
}

// A piece an element collects is handed to that element's view (which takes its object over); in a
// chain that makes a special it goes with the special's id, as part of a combination.
TEST_F(MatchViewTest, CollectedPiecesGoToTheirCollectorsView) {
    struct Call {
        uint64_t element, pieces;
        bool combine;
        int32_t num;
    };
    std::vector<Call> calls;
    PiecesMatchControl::getInstance()->SetPiecesCollector(Ele_Drill, [&calls](uint64_t element, uint64_t pieces, bool combine, int32_t num) {
        calls.push_back({element, pieces, combine, num});
    });
    const auto single = At(7, 7);
    single->MatchState = MatchState_Matching;
    single->CompleteElementCollectType = Ele_Drill;
    single->CompleteElementCollectID = 77;
    platform::GameObject* object = ObjectOf(single);
    MsgDispatch::getInstance().postMsg(Msg_PiecesMatch, std::make_shared<MsgPiecesMatch>(single, MatchType_Horizontal, MatchWay_Normal));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].element, 77u);
    EXPECT_EQ(calls[0].pieces, single->ObjUUID());
    EXPECT_FALSE(calls[0].combine);
    Step(30);
    EXPECT_EQ(ObjectOf(single), object);  // the collector's now: the match view neither shrinks nor returns it
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.0f);

    const auto chain = Chain(3);
    chain->CombineEffectPieces = chain->getPiecesList()[0];
    chain->getPiecesList()[0]->MatchState = MatchState_None;
    chain->getPiecesList()[2]->CompleteElementCollectType = Ele_Drill;
    chain->getPiecesList()[2]->CompleteElementCollectID = 78;
    PostChain(chain);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].element, 78u);
    EXPECT_EQ(calls[1].pieces, chain->CombineEffectPieces->ObjUUID());
    EXPECT_TRUE(calls[1].combine);
    EXPECT_EQ(calls[1].num, 2);
}

// A late step of an animation never reaches an object that went back to the pool meanwhile and
// was handed out again to someone else.
TEST_F(MatchViewTest, AClearingLeavesItsObjectAloneOnceItHasGoneBackAndOutAgain) {
    const auto chain = Chain(1);
    platform::GameObject* object = ObjectOf(chain->getPiecesList()[0]);
    PostChain(chain);
    Pool().despawnObject(object);
    platform::GameObject* reused = nullptr;
    for (int i = 0; i < 200 && reused != object; ++i) reused = Pool().spawnSpriteElement();
    ASSERT_EQ(reused, object);  // the pool has handed the same instance out again
    Step(30);
    EXPECT_TRUE(IsOut(reused));
    EXPECT_FLOAT_EQ(reused->transform().localScale().x, 1.0f);
}

// A pooled sprite handed out again comes without the drop-water sign of its last use, so a later
// collection of its new piece reports nothing the player did not collect.
TEST_F(MatchViewTest, ASpriteHandedOutAgainHasNoSignOfItsLastUse) {
    ASSERT_TRUE(lua_.tryRun(R"(
        drops = 0
        BattleManager.getInstance():RegisterActionHandler(LuaActionType.ShowCollectingDropWater, function(a, n) drops = drops + n end)
    )"));
    platform::GameObject* object = ObjectOf(At(0, 0));
    PiecesObjectControl::getInstance()->CreatePieceSign(object, PieceSign::DropWater);
    ASSERT_TRUE(object->GetComponent<ElementProperty>()->HasDropWater());
    battle_->removeElementObject(object);
    Pool().despawnObject(object);
    platform::GameObject* reused = nullptr;
    for (int i = 0; i < 200 && reused != object; ++i) reused = Pool().spawnSpriteElement();
    ASSERT_EQ(reused, object);
    const auto* property = reused->GetComponent<ElementProperty>();
    EXPECT_FALSE(property->HasAttachNodes());
    EXPECT_FALSE(property->HasDropWater());
    battle_->TryCollectPiece(reused, nullptr);
    EXPECT_EQ(lua_.getGlobal<int>("drops"), 0);
}

// A left-over step's flight lands on its piece: the piece shows the special it became and its
// drop-water sign is collected.
TEST_F(MatchViewTest, AStepFlightReskinsItsPieceAndCollectsItsSign) {
    ASSERT_TRUE(lua_.tryRun(R"(
        drops = 0
        BattleManager.getInstance():RegisterActionHandler(LuaActionType.ShowCollectingDropWater, function(a, n) drops = drops + n end)
    )"));
    const auto pieces = At(6, 6);
    platform::GameObject* object = ObjectOf(pieces);
    PiecesObjectControl::getInstance()->CreatePieceSign(object, PieceSign::DropWater);
    pieces->changePiecesEffect(PiecesEffect_Bomb);
    MsgDispatch::getInstance().postMsg(Msg_StepToEffect, std::make_shared<MsgStepToEffect>(pieces));
    const auto* property = object->GetComponent<ElementProperty>();
    EXPECT_EQ(property->EffectType, PiecesEffect_None);  // still in flight
    Step(60);  // the flight from the origin (no step counter), then 0.16 s
    EXPECT_EQ(property->EffectType, PiecesEffect_Bomb);
    EXPECT_FALSE(property->HasDropWater());
    EXPECT_EQ(lua_.getGlobal<int>("drops"), 1);
}

// What each combination of two specials shows, at the times the Part gives: the pieces it takes
// off the board, its beams and blasts, and its sounds.
TEST_F(MatchViewTest, EachCombinationShowsItsBeamsBlastsAndSoundsOnItsTimeline) {
    struct Sounds {
        float at;  // seconds after the message
        std::vector<std::string> clips;  // played by then, from the combination
    };
    struct Case {
        const char* name;
        std::function<std::shared_ptr<MsgBase>(const std::shared_ptr<Pieces>& a, const std::shared_ptr<Pieces>& b)> make;
        bool takesBoth;  // the two pieces leave the element map at once
        std::size_t beamsAtOnce, beamsLater;
        const char* blast;  // a pooled effect out at once, or none
        std::vector<Sounds> sounds;
    };
    const float secondBeams = MatchConfig::Cof_BombWithLineWaitTime_2;
    const std::vector<Case> cases = {
        {"line with line", [](const auto& a, const auto& b) {
             auto m = std::make_shared<MsgLineWithLineMatch>(a, b, 4, 3);
             m->left_id = 1, m->right_id = 2, m->top_id = 3, m->bottom_id = 4;
             return m;
         }, true, 2, 2, nullptr, {{0.05f, {"sfx_missile_and_missile", "sfx_missile"}}}},
        {"fish with line, first step", [](const auto& a, const auto& b) { return std::make_shared<MsgFishWithLineMatch>(a, b, 1); },
         false, 0, 0, nullptr, {{0.5f, {}}}},
        {"fish with line", [](const auto& a, const auto& b) { return std::make_shared<MsgFishWithLineMatch>(a, b, 2); },
         true, 0, 0, nullptr, {{0.5f, {}}}},
        {"fish with fish", [](const auto& a, const auto& b) { return std::make_shared<MsgFishWithFishMatch>(a, b, 2); },
         true, 0, 0, nullptr, {{0.5f, {}}}},
        {"fish with bomb", [](const auto& a, const auto& b) { return std::make_shared<MsgFishWithBombMatch>(a, b, 2); },
         true, 0, 0, nullptr, {{0.5f, {}}}},
        {"bomb with line", [](const auto& a, const auto& b) {
             auto m = std::make_shared<MsgBombWithLineMatch>(a, b, b);
             m->left_1_id = 11, m->right_1_id = 12, m->left_2_id = 13, m->right_2_id = 14, m->left_3_id = 15, m->right_3_id = 16;
             m->top_1_id = 21, m->bottom_1_id = 22, m->top_2_id = 23, m->bottom_2_id = 24, m->top_3_id = 25, m->bottom_3_id = 26;
             return m;
         }, true, 3, 6, nullptr,
         {{0.05f, {}}, {0.15f, {"sfx_bomb_and_missile"}}, {0.55f, {"sfx_bomb_and_missile"}}, {0.65f, {"sfx_bomb_and_missile", "sfx_bomb_and_missile"}}}},
        {"bomb with bomb", [](const auto& a, const auto& b) {
             return std::make_shared<MsgBombWithBombMatch>(a, b, 4, 3, std::vector<CoordinateInt>{{5, 3}, {4, 4}});
         }, true, 0, 0, "eff_bomb_big", {{0.95f, {}}, {1.05f, {"sfx_bomb_and_bomb"}}}},
        {"colour with a special", [](const auto& a, const auto& b) {
             return std::make_shared<MsgColorWithNormalEffectMatch>(a, b, std::vector<std::shared_ptr<Pieces>>{});
         }, false, 0, 0, "eff_quanxiao_qiu", {{0.05f, {"sfx_allclear_1"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = At(3, 3), b = At(4, 3);
        platform::GameObject* objectA = ObjectOf(a);
        ASSERT_NE(objectA, nullptr);
        const std::size_t played = Played().size();
        const std::size_t beams = OutInstances("eff_break2").size();
        const auto message = c.make(a, b);
        MsgDispatch::getInstance().postMsg(message->MsgType, message);
        EXPECT_EQ(ObjectOf(a) == nullptr, c.takesBoth || message->MsgType == Msg_ColorWithNormalEffectMatch);
        EXPECT_EQ(ObjectOf(b) == nullptr, c.takesBoth);
        EXPECT_EQ(OutInstances("eff_break2").size() - beams, c.beamsAtOnce);
        if (c.blast) {
            EXPECT_FALSE(OutInstances(c.blast).empty()) << c.blast;
        }
        float elapsed = 0.0f;
        for (const Sounds& by : c.sounds) {
            const int frames = static_cast<int>(std::lround((by.at - elapsed) * 60.0f));
            Step(frames);
            elapsed += static_cast<float>(frames) / 60.0f;
            if (c.beamsLater != c.beamsAtOnce && elapsed > secondBeams) {
                EXPECT_EQ(OutInstances("eff_break2").size() - beams, c.beamsLater) << "at " << by.at << " s";
            }
            const std::vector<std::string> all = Played();
            std::vector<std::string> clips(all.begin() + static_cast<std::ptrdiff_t>(played), all.end());
            std::erase_if(clips, [](const std::string& clip) { return clip.starts_with("sfx_gem_"); });  // the pieces' own clearing
            EXPECT_EQ(clips, by.clips) << "at " << by.at << " s";
        }
        Step(120);  // everything of this combination is over before the next
        // The next case takes the two pieces again: they come back as fresh objects.
        for (const auto& pieces : {a, b})
            if (!ObjectOf(pieces)) PiecesObjectControl::getInstance()->CreateChessboardPieces(pieces);
    }
}

// A colour bomb's target that turns special: the burst at once, the new look 0.16 s later with the
// drop-water sign collected.
TEST_F(MatchViewTest, AColourBombsTargetBurstsAndShowsItsSpecialAMomentLater) {
    const auto pieces = At(2, 2);
    platform::GameObject* object = ObjectOf(pieces);
    pieces->changePiecesEffect(PiecesEffect_Vertical);
    MsgDispatch::getInstance().postMsg(Msg_ColorWithNormalEffectMatchInProcess,
                                       std::make_shared<MsgColorWithNormalEffectMatchInProcess>(pieces, false));
    EXPECT_FALSE(OutInstances("step_bomb").empty());
    EXPECT_EQ(object->GetComponent<ElementProperty>()->EffectType, PiecesEffect_Vertical);
    const auto sprite = [object] { return object->GetComponent<platform::SpriteRenderer>()->sprite()->name(); };
    const std::string before = sprite();
    Step(9);  // 0.15 s
    EXPECT_EQ(sprite(), before);
    Step(2);  // past 0.16 s
    EXPECT_NE(sprite(), before);
}

}  // namespace
