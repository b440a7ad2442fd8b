/*
 * Runs Lua chunks against the battle's bindings and checks both directions: what scripts can call,
 * and what the battle reports back to them. A chunk leaves its results in Lua globals, which the
 * test reads with Global; C++ objects reach the scripts through setGlobal. Messages are posted by
 * hand or come from a level played by stepping frames, and a receiver written in Lua records them
 * in order. Two tests load the battle script itself and call its Update beside each step. The
 * battle must end before the Lua state does, as scripts hold it and it holds their functions.
 */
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
    // The assertion leaves only this helper, so after a failed chunk the test is marked failed but
    // goes on to its next line.
    void Run(const std::string& code) { ASSERT_TRUE(lua_.tryRun(code)) << code; }
    // The recording battle, subscribed to the game over, entered on the cached level and started.
    void EnterRecordedBattle() {
        // The subscription, 84 for game over, comes before the level is entered, so that even a
        // game over during entry would be heard. Both texts are joined into one chunk.
        Run(std::string(kRecordingBattle) + R"(
            battle:addListenMsgTypeForLua(84)
            battle:readyBattle(1, 0, BattleType.normal)
            battle:intoBattle(1, 0, 0, 0, 3)
            battle:StartBattle()
        )");
    }
    template <typename V>
    V Global(const std::string& name) const {
        return lua_.getGlobal<V>(name);
    }

    // Destroyed after this class's destructor body has ended the battle, and before the base
    // fixture is torn down.
    platform::LuaState lua_;
};

TEST_F(ScriptBridgeTest, AScriptSubscribedToGameOverReceivesTheWinOfAnAutoPlayedLevel) {
    // Must come before the battle is entered, which then plays this text as its cached level.
    BattleManager::InjectDebugLevelInfo(0, 1, battletest::FixtureLevel("quick_win.json"));
    EnterRecordedBattle();
    BattleManager* battle = BattleManager::getInstance();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(AutoPlayToGameOver(*battle));
    // Joining all that was received into one string makes the check strict: a second message or
    // another kind would change it.
    Run("result = table.concat(received, ',')");
    EXPECT_EQ(Global<std::string>("result"), "84=true");

    // The script's variable is cleared and the garbage collected so that the last script reference
    // goes too; only then is the instance expected to be gone.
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
    // The pieces are null because only the swapBack flag matters to what the script receives.
    auto swapBack = std::make_shared<MsgSwapPieces>(nullptr, nullptr, CoordinateInt{0, 0}, CoordinateInt{0, 1});
    swapBack->swapBack = true;
    bus.postMsg(Msg_SwapPieces, swapBack);
    bus.postMsg(Msg_SwapPieces, std::make_shared<MsgSwapPieces>(nullptr, nullptr, CoordinateInt{0, 0}, CoordinateInt{0, 1}));
    bus.postMsg(Msg_ScoreUpdate, std::make_shared<MsgBase>(Msg_ScoreUpdate));
    bus.postMsg(Msg_GameStateChange, std::make_shared<MsgGameStateChange>(GameState_None, GameState_WaitSwap));
    bus.postMsg(Msg_GameOver, std::make_shared<MsgGameOver>());  // not subscribed
    Run("result = table.concat(received, ',')");
    // The value for a swap is the opposite of swapBack, so the swap back arrives first as false
    // and the plain swap as true. A score update has no value of its own and arrives as 0. The
    // game over is missing because 84 was never subscribed.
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
    // The second handler for CoinsChange is refused with this error and the first stays in place.
    EXPECT_THAT(ErrorLines(), ::testing::ElementsAre(::testing::EndsWith("lua action handler registered before. type: CoinsChange")));
    LuaBattleActions& actions = BattleManager::getInstance()->GetLuaBattleActions();
    actions.UpdateCoins();
    // The handler adds the action number it is given, which is 5 for CoinsChange. A total of 1000
    // would mean that the second handler had replaced the first, and 100 that a wrong slot was
    // called.
    EXPECT_EQ(Global<int>("coins"), 5);
    // The script puts the mission number into x, so 2 there shows that Mission_ColorB reached it
    // as an argument.
    EXPECT_EQ(actions.GetMissionTargetPosition(Mission_ColorB), (platform::Vector3{2.0f, 2.0f, 3.0f}));
    // Nothing was registered for these two, so they answer with a zero vector and a null object.
    EXPECT_EQ(actions.GetPropButtonPosition(1), (platform::Vector2{}));
    EXPECT_EQ(actions.GetBattleUITransform("Top/StepPanel"), nullptr);

    // Drops the error from the double registration, so that the next check sees only what
    // dismissing logs.
    log_.clear();
    // The first call empties the slot silently, and the second finds it empty and logs the one
    // error.
    Run("battle:DismissActionHandler(LuaActionType.CoinsChange) battle:DismissActionHandler(LuaActionType.CoinsChange)");
    EXPECT_THAT(ErrorLines(), ::testing::ElementsAre(::testing::EndsWith("lua action handler not found to dismiss. type: CoinsChange")));
    // Calling the emptied slot does nothing, so the total stays at 5.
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
    // Lua's require looks in package.preload first, so the battle script finds its module there.
    // The load call only compiles the text, which runs when it is required.
    Run("package.preload['lua/battleprops'] = load(propsSource)");
    // The script text becomes the body of a function that is called at once, so what it returns is
    // stored as Battle.
    Run("Battle = (function() " + *script + " end)()");
    BattleManager::InjectDebugLevelInfo(0, 1, battletest::FixtureLevel("quick_win.json"));
    Run("Battle.Enter(1, 0, BattleType.normal, { seed = 3, autoPlay = true, onExit = function(v) exits[#exits + 1] = v end })");
    ASSERT_NE(BattleManager::getInstance(), nullptr);
    // A bound for a battle that never ends: 20000 steps are over five minutes of play.
    for (int frame = 0; frame < 20000; ++frame) {
        Step();
        // The script is updated after each step and then asked whether the battle is still on, as
        // it leaves by itself once the game is over.
        Run("Battle.Update(1 / 60) inBattle = Battle.IsIn()");  // the seconds of a step
        if (!Global<bool>("inBattle")) break;
    }
    EXPECT_EQ(BattleManager::getInstance(), nullptr);
    // True only if onExit ran exactly once and was given a win; any other number of calls makes
    // this false.
    Run("result = #exits == 1 and exits[1]");
    EXPECT_TRUE(Global<bool>("result"));
    EXPECT_THAT(log_.texts(), Contains(::testing::HasSubstr("[battle] game over: victory=true gold=")));
}

// A level the engine refuses ends at once with a lost game over that names the fault in the log:
// the battle script shows its result, leaves, and the next level plays.
TEST_F(ScriptBridgeTest, ARefusedLevelEndsLostThroughTheBattleScriptAndTheNextLevelPlays) {
    Run("exits = {}");
    const auto script = GameApp::App().ResMgr()->LoadText("lua/battle.lua.bytes", true);
    const auto props = GameApp::App().ResMgr()->LoadText("lua/battleprops.lua.bytes", true);
    ASSERT_TRUE(script && props);
    lua_.setGlobal("propsSource", *props);
    Run("package.preload['lua/battleprops'] = load(propsSource)");
    Run("Battle = (function() " + *script + " end)()");
    // Enters the given level and steps until the script has left it. Running out of frames adds a
    // failure without stopping the test, so the other levels are still tried.
    const auto playThrough = [this](const std::string& level) {
        BattleManager::InjectDebugLevelInfo(0, 1, level);
        Run("Battle.Enter(1, 0, BattleType.normal, { seed = 3, autoPlay = true, onExit = function(v) exits[#exits + 1] = v end })");
        for (int frame = 0; frame < 20000; ++frame) {
            Step();
            Run("Battle.Update(1 / 60) inBattle = Battle.IsIn()");  // the seconds of a step
            if (!Global<bool>("inBattle")) return;
        }
        ADD_FAILURE() << "the battle was never left";
    };
    // A playable level with one cell changed to an element id the engine does not know. The text
    // is still proper JSON, so it gets past parsing and is refused for its content.
    auto unknownElement = nlohmann::json::parse(battletest::FixtureLevel("quick_win.json"));
    unknownElement["element"][0][0] = {9999, 1};
    struct Refused {
        const char* name;
        std::string text;
    };
    // One text fails to parse and the other parses but cannot be played; both must end the same
    // way.
    for (const Refused& refused : {Refused{"not JSON", "{ not a level"}, Refused{"an unknown element", unknownElement.dump()}}) {
        SCOPED_TRACE(refused.name);
        // Each round must log its own error and game over, so lines from the round before are
        // removed.
        log_.clear();
        playThrough(refused.text);
        EXPECT_EQ(BattleManager::getInstance(), nullptr);
        EXPECT_THAT(ErrorLines(), Contains(::testing::HasSubstr("[battle] level 1 cannot be played: ")));
        EXPECT_THAT(log_.texts(), Contains(::testing::HasSubstr("[battle] game over: victory=false")));
    }
    playThrough(battletest::FixtureLevel("quick_win.json"));
    // The list of exits is never emptied between levels, so it holds the three results in the
    // order played: two refused levels lost, then the win.
    Run("result = table.concat({tostring(exits[1]), tostring(exits[2]), tostring(exits[3])}, ',')");
    EXPECT_EQ(Global<std::string>("result"), "false,false,true");
}

// A bonus fast-forward stopped at its bound still ends the battle with a game over the script
// hears: the missions were complete, so it is won.
TEST_F(ScriptBridgeTest, ABonusStoppedAtItsBoundEndsWithAWonGameOver) {
    EnterRecordedBattle();
    BattleManager* battle = BattleManager::getInstance();
    // Waits up to ten seconds of play for the board to settle, because the bonus has to be stopped
    // from a state that would not end by itself.
    for (int frame = 0; frame < 600 && !battle->isStateWaitSwap(); ++frame) Step();
    ASSERT_TRUE(battle->isStateWaitSwap());  // no game over will come while it waits for a swap
    // The received messages are read in the same chunk with no step between, so the game over must
    // reach the script during the call.
    Run("PiecesMatchControl.getInstance():set_is_skip_balance() result = table.concat(received, ',')");
    EXPECT_EQ(battle->BattleStatus, BattleStatus_GameOver);
    EXPECT_EQ(Global<std::string>("result"), "84=true");
}

// The names scripts use for the battle: the cell under a world point, the callback table, the
// scene component and its engine, and both forms of taking an object out of the element map.
TEST_F(ScriptBridgeTest, ScriptsReachTheBattlesNamedOperations) {
    // The bindings return whether the point lies on the board, then its column and row. The second
    // point has a NaN for x, made by 0 / 0, which belongs to no cell and must answer false.
    Run(std::string(kRecordingBattle) + R"(
        battle:readyBattle(1, 0, BattleType.normal)
        battle:intoBattle(1, 0, 0, 0, 3)
        onBoard, column, row = battle:getColumRowByPoint(MatchThree.GameDirector.getInstance():pointForColumnRow(2, 5))
        offBoard = battle:getColumRowByPoint(MatchThree.MatchVec2(0 / 0, 0))
        actions = battle.LuaBattleActions
        actions:RegisterActionHandler(LuaActionType.CoinsChange, function() end)
        hasHandler = actions:HasActionHandler(LuaActionType.CoinsChange)
        local point = GameScene.Instance.Director:pointForColumnRow(2, 5)
        pointX, pointY = point.x, point.y
    )");
    EXPECT_TRUE(Global<bool>("onBoard"));
    EXPECT_EQ(Global<int>("column"), 2);
    EXPECT_EQ(Global<int>("row"), 5);
    EXPECT_FALSE(Global<bool>("offBoard"));
    EXPECT_TRUE(Global<bool>("hasHandler"));
    // The script asked the director through the scene component, and the same cell asked from C++
    // must give the same point.
    const MatchVec2 point = GameDirector::getInstance()->pointForColumnRow(2, 5);
    EXPECT_FLOAT_EQ(Global<float>("pointX"), point.x);
    EXPECT_FLOAT_EQ(Global<float>("pointY"), point.y);
    BattleManager* battle = BattleManager::getInstance();
    const std::vector<uint64_t> ids = battle->elementObjectIds();
    ASSERT_GE(ids.size(), 2u);
    // Lua integers are signed 64-bit numbers, hence the cast from the unsigned id.
    lua_.setGlobal("firstId", static_cast<int64_t>(ids[0]));
    lua_.setGlobal("second", battle->getElementObject(ids[1]));
    // The first object is taken out by its id, the second by the object itself.
    Run("battle:removeElementObject(firstId) battle:removeElementObject(second)");
    EXPECT_EQ(battle->getElementObject(ids[0]), nullptr);
    EXPECT_EQ(battle->getElementObject(ids[1]), nullptr);
    // Exactly two fewer: neither form may take out anything besides what it was given.
    EXPECT_EQ(battle->elementObjectCount(), ids.size() - 2);
}

// Every collect flight reports through one rule: a flight that lands after the battle's game over
// (a lamp still in the air, say) tells the script nothing.
TEST_F(ScriptBridgeTest, AFlightLandingAfterTheBattlesGameOverReportsNothing) {
    // The handler adds up the units it is told about, so each report that gets through is visible
    // in the total.
    Run(R"(
        units = 0
        battle = BattleManager()
        battle:RegisterActionHandler(LuaActionType.UpdateMissionProgress, function(a, m, n) units = units + n end)
        battle:readyBattle(1, 0, BattleType.normal)
        battle:intoBattle(1, 0, 0, 0, 3)
    )");
    BattleManager* battle = BattleManager::getInstance();
    battle->ReportMission(Mission_Lamp, 1);
    battle->gameOver();
    // The battle is over but not yet exited, so its instance can still be called. A report that
    // got through would raise the total to 2.
    battle->ReportMission(Mission_Lamp, 1);
    EXPECT_EQ(Global<int>("units"), 1);
}

TEST_F(ScriptBridgeTest, AScriptPlayedEffectReportsOnceItsDelayedPartsHavePlayed) {
    auto* root = platform::GameObject::Create("effect");
    auto* effect = root->AddComponent<EffectBase>();
    // The part is a child of the effect's object, and its delay decides how long the effect counts
    // as playing.
    auto* part = platform::GameObject::Create("part", root);
    part->AddComponent<Delay>()->delayTime = 0.25f;
    lua_.setGlobal("effect", effect);
    Run(R"(
        ended = {}
        effect:Init(function(object) ended[#ended + 1] = object.name end)
    )");
    EXPECT_FALSE(root->activeSelf());  // hidden until played
    Run("effect:Play()");
    // Five steps are 0.08 s, within the part's 0.25 s delay; the 25 steps reached below are about
    // 0.42 s.
    Step(5);
    EXPECT_TRUE(effect->isPlaying);
    Step(20);  // past the part's delay
    EXPECT_FALSE(effect->isPlaying);
    EXPECT_FALSE(root->activeSelf());
    Run("result = table.concat(ended, ',')");
    // The callback is given the effect's root object and adds its name each time, so a single name
    // also proves a single call.
    EXPECT_EQ(Global<std::string>("result"), "effect");
}

TEST_F(ScriptBridgeTest, AScriptReadsAPropSlotsPartsAndStopsAParticleObjectsSystems) {
    auto* slot = platform::GameObject::Create("slot");
    slot->SetActive(false);  // its fields are read before it wakes, as a scene gives them
    platform::GameObject::Create("lock", slot);
    platform::GameObject::Create("count", slot)->AddComponent<platform::Text>()->SetText("3");
    auto* binder = slot->AddComponent<PropBinder>();
    // Slots are given by object name and looked up among the children. No child is called missing,
    // so that field stays empty and the script reads nil.
    binder->ReadFields(nlohmann::json{{"propId", 4}, {"lockSlot", "lock"}, {"countText", "count"}, {"countBgAd", "missing"}});
    slot->SetActive(true);

    auto* effect = platform::GameObject::Create("effect");
    auto* own = effect->AddComponent<platform::ParticleSystem>();
    auto* off = platform::GameObject::Create("off", effect)->AddComponent<platform::ParticleSystem>();
    // Switched off before the script collects the systems, which is what keeps it out of the later
    // calls.
    off->gameObject()->SetActive(false);
    own->Play();
    Step(10);
    // The loop over particles below would pass without checking anything if none were alive.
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
    // Stopping ends the emission, while the particles already in the air get the 0.25 s as their
    // lifetime instead of vanishing.
    EXPECT_EQ(own->emission().rateOverTime, 0.0f);
    EXPECT_EQ(own->main().gravityModifier, 2.5f);
    for (const auto& particle : own->GetParticles()) EXPECT_EQ(particle.startLifetime, 0.25f);
    EXPECT_EQ(off->emission().rateOverTime, 10.0f);  // inactive at the collection: left alone
    // The gravity change went only to the collected system, so this one keeps 0.
    EXPECT_EQ(off->main().gravityModifier, 0.0f);
}

}  // namespace
