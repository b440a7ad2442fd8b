#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/lua/bindings/AppBindings.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/match/MatchBindings.h"
#include "ui/motion/Delay.h"
#include "battle/view/components/PropBinder.h"
#include "battle/view/effects/EffectBase.h"
#include "battle/view/effects/ParticleController.h"
#include "platform/core/GameObject.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/lua/LuaState.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBindings.h"

#include <nlohmann/json.hpp>

namespace {

using namespace MatchThree;
using ::testing::Contains;

// A battle whose script receiver writes every message it gets as "type=value" into `received`.
constexpr const char* kRecordingBattle = R"(
    received = {}
    battle = BattleManager()
    battle:registerLuaMsgReceiver(function(msgType, value)
        received[#received + 1] = tostring(msgType) .. "=" .. tostring(value)
    end)
)";

// A script environment with the app's and the battle's bindings, as the game's host makes it.
class ScriptBridgeTest : public battletest::BattleFixture {
protected:
    ScriptBridgeTest() {
        RegisterAppBindings(lua_);
        platform::RegisterUIBindings(lua_);  // as the game binds them, before the battle's
        RegisterBattleBindings(lua_);
        RegisterMatchBindings(lua_);
    }
    // The script's battle leaves before the script that holds it goes.
    ~ScriptBridgeTest() override { ExitCurrentBattle(); }
    void Run(const std::string& code) { ASSERT_TRUE(lua_.tryRun(code)) << code; }
    template <typename V>
    V Global(const std::string& name) const {
        return lua_.getGlobal<V>(name);
    }

    platform::LuaState lua_;
};

TEST_F(ScriptBridgeTest, AScriptSubscribedToGameOverReceivesTheWinOfAnAutoPlayedLevel) {
    BattleManager::InjectDebugLevelInfo(0, 1, battletest::FixtureLevel("quick_win.json"));
    Run(std::string(kRecordingBattle) + R"(
        battle:addListenMsgTypeForLua(84)
        battle:readyBattle(1, 0, BattleType.normal)
        battle:intoBattle(1, 0, 0, 0, 3)
        battle:StartBattle()
    )");
    BattleManager* battle = BattleManager::getInstance();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(AutoPlayToGameOver(*battle));
    Run("result = table.concat(received, ',')");
    EXPECT_EQ(Global<std::string>("result"), "84=true");

    Run("battle:gameOver() battle:gameExit() battle = nil collectgarbage()");
    EXPECT_EQ(BattleManager::getInstance(), nullptr);
}

TEST_F(ScriptBridgeTest, SubscribedKindsArriveWithTheirCastValues) {
    Run(std::string(kRecordingBattle) + R"(
        battle:addListenMsgTypeForLua(2)
        battle:addListenMsgTypeForLua(29)
        battle:addListenMsgTypeForLua(82)
    )");
    auto& bus = MsgDispatch::getInstance();
    auto swapBack = std::make_shared<MsgSwapPieces>(nullptr, nullptr, CoordinateInt{0, 0}, CoordinateInt{0, 1});
    swapBack->swapBack = true;
    bus.postMsg(Msg_SwapPieces, swapBack);
    bus.postMsg(Msg_SwapPieces, std::make_shared<MsgSwapPieces>(nullptr, nullptr, CoordinateInt{0, 0}, CoordinateInt{0, 1}));
    bus.postMsg(Msg_ScoreUpdate, std::make_shared<MsgBase>(Msg_ScoreUpdate));
    bus.postMsg(Msg_GameStateChange, std::make_shared<MsgGameStateChange>(GameState_None, GameState_WaitSwap));
    bus.postMsg(Msg_GameOver, std::make_shared<MsgGameOver>());  // not subscribed
    Run("result = table.concat(received, ',')");
    EXPECT_EQ(Global<std::string>("result"), "2=false,2=true,29=0,82=1");
}

TEST_F(ScriptBridgeTest, ActionSlotsHoldOneFunctionEachAndEmptySlotsAnswerZero) {
    Run(R"(
        coins = 0
        battle = BattleManager()
        battle:RegisterActionHandler(0, function() coins = coins + 100 end)
        battle:RegisterActionHandler(18, function() coins = coins + 100 end)
        battle:RegisterActionHandler(LuaActionType.CoinsChange, function(action) coins = coins + action end)
        battle:RegisterActionHandler(LuaActionType.CoinsChange, function() coins = coins + 1000 end)
        battle:RegisterActionHandler(LuaActionType.GetMissionTargetPosition,
            function(action, mission) return Vector3(mission, 2, 3) end)
    )");
    EXPECT_THAT(ErrorLines(), ::testing::ElementsAre(::testing::EndsWith("lua action handler registered before. type: CoinsChange")));
    LuaBattleActions& actions = BattleManager::getInstance()->GetLuaBattleActions();
    actions.UpdateCoins();
    EXPECT_EQ(Global<int>("coins"), 5);
    EXPECT_EQ(actions.GetMissionTargetPosition(Mission_ColorB), (platform::Vector3{2.0f, 2.0f, 3.0f}));
    EXPECT_EQ(actions.GetPropButtonPosition(1), (platform::Vector2{}));
    EXPECT_EQ(actions.GetBattleUITransform("Top/StepPanel"), nullptr);

    log_.clear();
    Run("battle:DismissActionHandler(LuaActionType.CoinsChange) battle:DismissActionHandler(LuaActionType.CoinsChange)");
    EXPECT_THAT(ErrorLines(), ::testing::ElementsAre(::testing::EndsWith("lua action handler not found to dismiss. type: CoinsChange")));
    actions.UpdateCoins();
    EXPECT_EQ(Global<int>("coins"), 5);
}

TEST_F(ScriptBridgeTest, TheBattleScriptEntersALevelAndLeavesItAfterGameOver) {
    Run("exits = {}");
    const auto script = GameApp::App().ResMgr()->LoadText("lua/battle.lua.bytes", true);
    ASSERT_TRUE(script && !script->empty());
    // The battle script's own module, as the host's loader would find it.
    const auto props = GameApp::App().ResMgr()->LoadText("lua/battleprops.lua.bytes", true);
    ASSERT_TRUE(props && !props->empty());
    lua_.setGlobal("propsSource", *props);
    Run("package.preload['lua/battleprops'] = load(propsSource)");
    Run("Battle = (function() " + *script + " end)()");
    BattleManager::InjectDebugLevelInfo(0, 1, battletest::FixtureLevel("quick_win.json"));
    Run("Battle.Enter(1, 0, BattleType.normal, { seed = 3, autoPlay = true, onExit = function(v) exits[#exits + 1] = v end })");
    ASSERT_NE(BattleManager::getInstance(), nullptr);
    for (int frame = 0; frame < 20000; ++frame) {
        Step();
        Run("Battle.Update() inBattle = Battle.IsIn()");
        if (!Global<bool>("inBattle")) break;
    }
    EXPECT_EQ(BattleManager::getInstance(), nullptr);
    Run("result = #exits == 1 and exits[1]");
    EXPECT_TRUE(Global<bool>("result"));
    EXPECT_THAT(log_.texts(), Contains(::testing::HasSubstr("[battle] game over: victory=true gold=")));
}

TEST_F(ScriptBridgeTest, AScriptPlayedEffectReportsOnceItsDelayedPartsHavePlayed) {
    auto* root = platform::GameObject::Create("effect");
    auto* effect = root->AddComponent<EffectBase>();
    auto* part = platform::GameObject::Create("part", root);
    part->AddComponent<Delay>()->delayTime = 0.25f;
    lua_.setGlobal("effect", effect);
    Run(R"(
        ended = {}
        effect:Init(function(object) ended[#ended + 1] = object.name end)
    )");
    EXPECT_FALSE(root->activeSelf());  // hidden until played
    Run("effect:Play()");
    Step(5);
    EXPECT_TRUE(effect->isPlaying);
    Step(20);  // past the part's delay
    EXPECT_FALSE(effect->isPlaying);
    EXPECT_FALSE(root->activeSelf());
    Run("result = table.concat(ended, ',')");
    EXPECT_EQ(Global<std::string>("result"), "effect");
}

TEST_F(ScriptBridgeTest, AScriptReadsAPropSlotsPartsAndStopsAParticleObjectsSystems) {
    auto* slot = platform::GameObject::Create("slot");
    slot->SetActive(false);  // its fields are read before it wakes, as a scene gives them
    platform::GameObject::Create("lock", slot);
    platform::GameObject::Create("count", slot)->AddComponent<platform::Text>()->SetText("3");
    auto* binder = slot->AddComponent<PropBinder>();
    binder->ReadFields(nlohmann::json{{"propId", 4}, {"lockSlot", "lock"}, {"countText", "count"}, {"countBgAd", "missing"}});
    slot->SetActive(true);

    auto* effect = platform::GameObject::Create("effect");
    auto* own = effect->AddComponent<platform::ParticleSystem>();
    auto* off = platform::GameObject::Create("off", effect)->AddComponent<platform::ParticleSystem>();
    off->gameObject()->SetActive(false);
    own->Play();
    Step(10);
    ASSERT_GT(own->particleCount(), 0);
    lua_.setGlobal("binder", binder);
    lua_.setGlobal("controller", effect->AddComponent<ParticleController>());
    Run(R"(
        slot = binder.PropId .. ":" .. binder.LockSlot.name .. ":" .. binder.CountText.text .. ":" .. tostring(binder.CountBgAd)
        controller:CollectAllParticles()
        controller:ChangeGravity(2.5)
        controller:Stop(0.25)
    )");
    EXPECT_EQ(Global<std::string>("slot"), "4:lock:3:nil");
    EXPECT_EQ(own->emission().rateOverTime, 0.0f);
    EXPECT_EQ(own->main().gravityModifier, 2.5f);
    for (const auto& particle : own->GetParticles()) EXPECT_EQ(particle.startLifetime, 0.25f);
    EXPECT_EQ(off->emission().rateOverTime, 10.0f);  // inactive at the collection: left alone
    EXPECT_EQ(off->main().gravityModifier, 0.0f);
}

}  // namespace
