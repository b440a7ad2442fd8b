#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/lua/bindings/AppBindings.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/balance/CoinBalance.h"
#include "battle/view/balance/CoinFlight.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "battle/view/flight/FishAnimation.h"
#include "battle/view/flight/FlightBindings.h"
#include "battle/view/flight/CurveAnimation.h"
#include "battle/view/flight/FlyingFish.h"
#include "battle/view/flight/NightmareFlyAniamtion.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/lua/BattleBindings.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/foundation/EngineRecords.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "platform/lua/LuaState.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/components/SpriteRenderer.h"

namespace {

using namespace MatchThree;

std::shared_ptr<RecordMission> Record(const std::vector<MissionUnit>& units) {
    auto record = std::make_shared<RecordMission>();
    for (const MissionUnit& unit : units) record->increaseMissionUnit(unit);
    return record;
}

TEST(NightmareFlightsTest, EveryCollectedUnitGetsItsTrail) {
    const MsgMissionUpdate msg({Record({{Mission_ColorA, 1, 2, 1}, {Mission_ColorB, 3, 4, 2}}), Record({{Mission_Ice, 0, 0, 0}}), nullptr});
    const auto flights = NightmareFlyAniamtion::FlightsOf(msg);
    ASSERT_EQ(flights.size(), 3u);
    EXPECT_EQ(flights[0].missionType, Mission_ColorA);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(flights[i].missionType, Mission_ColorB);
        EXPECT_EQ(flights[i].column, 3);
        EXPECT_EQ(flights[i].count, 1);
    }
    // A unit worth very many draws a bounded number of trails and still reports all of it.
    const auto many = NightmareFlyAniamtion::FlightsOf(MsgMissionUpdate({Record({{Mission_Ice, 0, 0, 25}})}));
    ASSERT_EQ(many.size(), static_cast<std::size_t>(NightmareFlyAniamtion::kMaxTrailsPerUnit));
    int reported = 0;
    for (const auto& flight : many) reported += flight.count;
    EXPECT_EQ(reported, 25);
}

// A readied nightmare battle whose script puts every mission icon at (5, 6) and records the
// reports.
class FlightObjectsTest : public battletest::BattleFixture {
protected:
    FlightObjectsTest() {
        BattleManager::InjectDebugLevelInfo(0, 1, battletest::SampleLevel("drops.json"));
        battle_ = NewBattle();
        battle_->readyBattle(1, 0, static_cast<int32_t>(BattleType::nightmare));
        RegisterAppBindings(lua_);
        RegisterBattleBindings(lua_);
        lua_.setGlobal("battle", battle_.get());
        EXPECT_TRUE(lua_.tryRun(R"(
            reports = {}
            battle:RegisterActionHandler(LuaActionType.GetMissionTargetPosition, function() return Vector3(5, 6, 0) end)
            battle:RegisterActionHandler(LuaActionType.UpdateMissionProgress, function(action, mission, count)
                reports[#reports + 1] = mission .. "x" .. count
            end)
        )"));
    }
    std::string Reports() {
        EXPECT_TRUE(lua_.tryRun("result = table.concat(reports, ',')"));
        return lua_.getGlobal<std::string>("result");
    }
    // The pool's instances of that key that are out now.
    static std::size_t OutCount(int32_t key) {
        const auto* pool = platform::GameObject::Find("GameScene/SpawnPool_Battle")->GetComponent<platform::ObjectPool>();
        return static_cast<std::size_t>(pool->SpawnedCount(PoolAssetName(key)));
    }
    // The coins out of the pool under the UI canvas.
    static std::vector<platform::GameObject*> CanvasCoins() {
        std::vector<platform::GameObject*> out;
        platform::GameObject* canvas = platform::GameObject::Find("Canvas");
        for (std::size_t i = 0; canvas && i < canvas->childCount(); ++i)
            if (canvas->GetChild(i)->name() == PoolAssetName(static_cast<int32_t>(FrameType::coin_fly)) &&
                BattlePoolManager::getInstance().SpawnSerial(canvas->GetChild(i)) != 0)
                out.push_back(canvas->GetChild(i));
        return out;
    }

    std::shared_ptr<BattleManager> battle_;
    platform::LuaState lua_;
};

TEST_F(FlightObjectsTest, NightmareTrailsReportAtTheMissionIconAndGoBack) {
    const MsgMissionUpdate msg({Record({{Mission_ColorA, 0, 0, 1}, {Mission_ColorB, 1, 1, 2}})});
    battle_->m_battleType = static_cast<int32_t>(BattleType::normal);
    NightmareFlyAniamtion::PlayMissionFlights(*battle_, msg);
    EXPECT_EQ(OutCount(static_cast<int32_t>(ParticalType::nightmare_trail)), 0u);

    battle_->m_battleType = static_cast<int32_t>(BattleType::nightmare);
    NightmareFlyAniamtion::PlayMissionFlights(*battle_, MsgMissionUpdate());  // no records
    NightmareFlyAniamtion::PlayMissionFlights(*battle_, msg);
    EXPECT_EQ(OutCount(static_cast<int32_t>(ParticalType::nightmare_trail)), 3u);
    Step(10);
    EXPECT_EQ(Reports(), "");  // on their way at 8 units a second

    // The nearer cell's trails arrive first; each arrival shows the collect effect.
    for (int frame = 0; frame < 120 && Reports().size() < std::string("2x1,2x1,1x1").size(); ++frame) Step();
    EXPECT_EQ(Reports(), "2x1,2x1,1x1");
    EXPECT_EQ(OutCount(static_cast<int32_t>(ParticalType::nightmare_trail)), 0u);
    EXPECT_GE(OutCount(static_cast<int32_t>(ParticalType::nightmare_collect)), 1u);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(FlightObjectsTest, ACoinFliesToTheCounterAndGoesBackUnlessItsLandingKeepsIt) {
    platform::GameObject::Create("Canvas");  // the UI canvas of the game's start scene
    int landings = 0;
    CoinFlight::Fly({1, 1}, {4, 5}, [&] { return ++landings == 1; });  // the first goes back
    CoinFlight::Fly({2, 2}, {4, 5}, [&] { return ++landings == 1; });  // the second stays
    int coinsChanged = 0;
    {
        // A balance's own coin, still flying when the balance is gone: it lands without reaching it.
        CoinBalance balance([&] { ++coinsChanged; });
        balance.set_conis_target({4, 5});
        balance.create_coinis_to_balance({3, 3});
    }
    const auto coins = CanvasCoins();
    ASSERT_EQ(coins.size(), 3u);
    EXPECT_FLOAT_EQ(coins[0]->transform().localScale().x, CoinFlight::kStartScale);
    // The coin template has the state the flight plays (a missing one draws a sprite of its name,
    // which no atlas has), so the coin shows as it flies.
    const auto* animator = coins[0]->GetComponentInChildren<platform::Animator>();
    EXPECT_EQ(animator->currentStateName(), "coins_collect_collect");
    ASSERT_TRUE(animator->controller());
    EXPECT_NE(animator->controller()->FindState("coins_collect_collect"), nullptr);

    Step(50);
    EXPECT_EQ(landings, 0);
    Step(20);
    EXPECT_EQ(landings, 2);
    EXPECT_EQ(coinsChanged, 0);
    const auto kept = CanvasCoins();
    ASSERT_EQ(kept.size(), 2u);
    for (const platform::GameObject* coin : kept) {
        EXPECT_NEAR(coin->transform().position().x, 4.0f, 1e-4f);
        EXPECT_NEAR(coin->transform().position().y, 5.0f, 1e-4f);
        EXPECT_FLOAT_EQ(coin->transform().localScale().x, CoinFlight::kEndScale);
    }
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

TEST_F(FlightObjectsTest, AFishBlastsAtItsTargetAndGoesBackAfterwards) {
    auto& pool = BattlePoolManager::getInstance();
    platform::GameObject* fish = pool.spawnSpriteFish();
    ASSERT_NE(fish, nullptr);
    battle_->setElementObject(77, fish);
    auto* animation = fish->GetComponent<FishAnimation>();
    if (!animation) animation = fish->AddComponent<FishAnimation>();
    animation->Play({2, 1}, {0, 0}, FishMixType{}, 0);
    const uint64_t serial = pool.SpawnSerial(fish);
    Step(30);
    EXPECT_NE(fish->transform().position(), (platform::Vector3{0, 0}));  // on its way
    EXPECT_EQ(OutCount(static_cast<int32_t>(ParticalType::fly_bomb)), 0u);

    Step(45);  // past its 1.1 s flight (or the near spiral's 1.2 s)
    EXPECT_NEAR(fish->transform().position().x, 2.0f, 0.05f);
    EXPECT_NEAR(fish->transform().position().y, 1.0f, 0.05f);
    EXPECT_EQ(OutCount(static_cast<int32_t>(ParticalType::fly_bomb)), 1u);
    EXPECT_EQ(pool.SpawnSerial(fish), serial);  // still out until the blast is over

    Step(40);
    EXPECT_EQ(pool.SpawnSerial(fish), 0u);
    EXPECT_EQ(battle_->getElementObject(77), nullptr);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

// A fish given back and handed out again before its return is due is the new owner's: the
// late return leaves it out.
TEST_F(FlightObjectsTest, AFishsLateReturnLeavesAReusedObjectAlone) {
    auto& pool = BattlePoolManager::getInstance();
    platform::GameObject* fish = pool.spawnSpriteFish();
    ASSERT_NE(fish, nullptr);
    auto* animation = fish->GetComponent<FishAnimation>();
    if (!animation) animation = fish->AddComponent<FishAnimation>();
    animation->Play({0.5f, -0.5f}, {0, 0}, FishMixType{}, 0);
    Step(75);
    ASSERT_EQ(OutCount(static_cast<int32_t>(ParticalType::fly_bomb)), 1u);
    pool.despawnObject(fish);
    // The pool hands out its free fish in turn; take them until this one comes back.
    platform::GameObject* again = nullptr;
    for (int i = 0; i < 100 && again != fish; ++i) again = pool.spawnSpriteFish();
    ASSERT_EQ(again, fish);
    Step(40);
    EXPECT_NE(pool.SpawnSerial(fish), 0u);
}

TEST_F(FlightObjectsTest, RocketsOfAnyGroupSizeFlyTheirPathAndReportTheirEnd) {
    const FishFlyInfo info(PiecesType_A, FishMix_FishFish, 0, 0, 3, 4, false);
    const platform::Vector3 start = BattleCoordinate::GetPosition(0, 0);
    const platform::Vector3 target = BattleCoordinate::GetPosition(3, 4);
    for (int size : {0, 1, 2, 4}) {
        SCOPED_TRACE(size);
        platform::GameObject* rocket = platform::GameObject::Create("rocket");
        platform::GameObject* art = platform::GameObject::Create("art");
        art->SetParent(rocket);
        rocket->transform().SetLocalPosition(start);
        auto* flying = rocket->AddComponent<FlyingFish>();
        int completions = 0;
        flying->Setup(info, 0, size, 0.4f, [&] { ++completions; });
        if (size == 0) {
            EXPECT_EQ(completions, 1);  // no rocket to fly: ended at once
            continue;
        }
        EXPECT_FLOAT_EQ(rocket->transform().localRotation(), -45.0f);
        EXPECT_FLOAT_EQ(art->transform().localRotation(), 45.0f);
        Step(60);
        EXPECT_EQ(completions, 0);  // 1.2 s of its 1.6 s remain
        EXPECT_NE(rocket->transform().localRotation(), -45.0f);  // turned toward its motion
        Step(20);
        EXPECT_EQ(completions, 1);
        EXPECT_FLOAT_EQ(rocket->transform().localRotation(), 0.0f);
        EXPECT_FLOAT_EQ(art->transform().localRotation(), 0.0f);
        const platform::Vector3 end = rocket->transform().localPosition();
        EXPECT_LT(std::hypot(end.x - target.x, end.y - target.y), 0.1f);
    }
}

TEST_F(FlightObjectsTest, ANewRocketFlightStopsTheOneBefore) {
    platform::GameObject* rocket = platform::GameObject::Create("rocket");
    auto* flying = rocket->AddComponent<FlyingFish>();
    int first = 0, second = 0;
    flying->Setup(FishFlyInfo(PiecesType_A, FishMix_FishFish, 0, 0, 3, 4, false), 0, 3, 0.0f, [&] { ++first; });
    Step(30);
    flying->Setup(FishFlyInfo(PiecesType_A, FishMix_FishFish, 1, 1, 5, 5, false), 1, 3, 0.0f, [&] { ++second; });
    Step(120);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// A collected object with its drawing on a child.
platform::GameObject* Collected(platform::SpriteRenderer** sprite) {
    platform::GameObject* object = platform::GameObject::Create("collected");
    *sprite = platform::GameObject::Create("look", object)->AddComponent<platform::SpriteRenderer>();
    return object;
}

// With a scale delay above 0.32 s the flight ends with the scale, after the Bézier has landed.
TEST_F(FlightObjectsTest, AMissionFlightLandsThenEndsWithItsLateShrink) {
    platform::SpriteRenderer* sprite = nullptr;
    platform::GameObject* object = Collected(&sprite);
    int completions = 0;
    CurveAnimation::CollectMissionTarget(object, {1, 1}, {4, 6}, [&] { ++completions; }, 0.5f);
    EXPECT_EQ(sprite->sortingOrder(), 1);
    EXPECT_EQ(object->transform().position(), (platform::Vector3{1, 1}));
    Step(60);  // 1.0 s: landed, still shrinking
    EXPECT_NEAR(object->transform().position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(object->transform().position().y, 6.0f, 1e-4f);
    EXPECT_EQ(completions, 0);
    EXPECT_NE(object->GetComponent<FishAnimation>(), nullptr);
    Step(10);  // past 1.14 s
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(object->transform().localScale().x, CurveAnimation::MissionTargetScale, 1e-5f);
    Step(1);  // the flight component is gone once its removal has run
    EXPECT_EQ(object->GetComponent<FishAnimation>(), nullptr);
}

TEST_F(FlightObjectsTest, ACollectorFlightDipsReordersMidwayAndLandsShrunk) {
    platform::SpriteRenderer* sprite = nullptr;
    platform::GameObject* object = Collected(&sprite);
    int completions = 0;
    float lowest = 10.0f;
    CurveAnimation::CollectCurtainTarget(object, {0, 5}, {2, 1}, 0.5f, 3, [&] { ++completions; }, [](float t) { return t; }, 0.1f);
    EXPECT_EQ(sprite->sortingOrder(), -125);
    for (int frame = 0; frame < 40 && completions == 0; ++frame) {
        Step();
        lowest = std::min(lowest, object->transform().position().y);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_LT(lowest, 1.0f);  // it came into the slot from below
    EXPECT_EQ(sprite->sortingOrder(), -119);
    EXPECT_NEAR(object->transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(object->transform().position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(object->transform().localScale().x, 0.8f, 1e-5f);  // the landing shrink is completed at once
}

TEST_F(FlightObjectsTest, ScriptsFlyAnObjectWithItsFlightComponent) {
    RegisterFlightBindings(lua_);
    platform::GameObject* flown = platform::GameObject::Create("flown");
    ASSERT_TRUE(lua_.tryRun(R"(
        flown = GameObject.Find("flown")
        local flight = flown:AddComponent("FishAnimation")
        flight:PlayBezierRewardFly(Vector3(4, 5, 0), Vector3(1, 1, 0), 0.5)
    )"));
    ASSERT_NE(flown->GetComponent<FishAnimation>(), nullptr);
    EXPECT_EQ(flown->transform().position(), (platform::Vector3{1, 1}));
    Step(31);
    EXPECT_NEAR(flown->transform().position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(flown->transform().position().y, 5.0f, 1e-4f);
}

}  // namespace
