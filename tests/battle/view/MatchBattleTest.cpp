#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/lua/bindings/AppBindings.h"
#include "app/resources/ResourceMgr.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/match/MatchBindings.h"
#include "battle/view/match/PiecesMatchControl.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/foundation/MsgDispatch.h"
#include "platform/lua/LuaState.h"
#include "platform/pool/ObjectPool.h"
#include "platform/ui/UIBindings.h"

namespace {

using namespace MatchThree;

// Every message of the bus, counted by type; on the bus after the battle's views.
class MessageCounter : public MsgDispatchDelegate {
public:
    MessageCounter() { MsgDispatch::getInstance().registMsgReceive(this); }
    ~MessageCounter() override { MsgDispatch::getInstance().removeMsgReceive(this); }
    void receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>&) override { ++sent[type]; }
    std::map<MsgDispatchType, int32_t> sent;
};

// The message types the match view shows.
const std::vector<MsgDispatchType> kMatchTypes = {
    Msg_NormalMatchChain, Msg_PiecesMatch,       Msg_FishStartFly,      Msg_HorizontalMatch,    Msg_VerticalMatch,
    Msg_BombMatch,        Msg_ColorMatch,        Msg_ColorMatchInProcess, Msg_ColorMatchEnd,    Msg_LineWithLineMatch,
    Msg_FishWithLineMatch, Msg_FishWithFishMatch, Msg_FishWithBombMatch, Msg_BombWithLineMatch, Msg_BombWithBombMatch,
    Msg_ColorWithNormalEffectMatch, Msg_ColorWithNormalEffectMatchInProcess, Msg_ColorWithColorMatch, Msg_BombPropMatch,
    Msg_LineMatchBroken};

// A sample level cut short: a few moves (or seconds), so its battle ends quickly.
std::string ShortLevel(const std::string& name, int moves, const nlohmann::json& mission = nullptr) {
    auto level = nlohmann::json::parse(battletest::SampleLevel(name));
    auto& limit = level["missionLimit"];
    if (limit[0].get<int>() > 0)
        limit[0] = 6;  // seconds
    else
        limit[1] = moves;
    if (!mission.is_null()) level["mission"] = mission;
    return level.dump();
}

// A small board the chooser wins with moves to spare: 3 of colour A and 3 of colour C in 8 moves.
std::string EarlyWonLevel() {
    auto level = nlohmann::json::parse(battletest::FixtureLevel("quick_win.json"));
    level["missionLimit"][1] = 8;
    level["mission"] = nlohmann::json::array({1, 3, 3, 3});
    return level.dump();
}

class MatchBattleTest : public battletest::BattleFixture {
protected:
    // What the script side saw of a battle.
    struct Played {
        int32_t missionUnits = 0;
        int32_t coinCalls = 0;
        int32_t gold = 0;
        bool skipped = false;
    };

    // Plays the level with the move chooser to game over with the script's mission icons and coin
    // counter in place, then lets every animation finish; checks the battle's bookkeeping on the way.
    // With skipBonus the script fast-forwards the bonus as soon as the missions are complete.
    Played PlayToTheEnd(const std::string& levelText, bool skipBonus = false) {
        BattleManager::InjectDebugLevelInfo(0, 1, levelText);
        auto battle = NewBattle();
        battle->readyBattle(1, 0, 1);
        battle->intoBattle(1, 0, 0, 0, 3);
        EXPECT_TRUE(lua_.tryRun(R"(
            units, coins = 0, 0
            local battle = BattleManager.getInstance()
            battle:RegisterActionHandler(LuaActionType.GetMissionTargetPosition, function(a, m) return Vector3(2, 5, 0) end)
            battle:RegisterActionHandler(LuaActionType.UpdateMissionProgress, function(a, m, n) units = units + n end)
            battle:RegisterActionHandler(LuaActionType.CoinsChange, function() coins = coins + 1 end)
            PiecesMatchControl.getInstance():set_conis_target(Vector3(-2, 5, 0))
        )"));
        MessageCounter counter;
        battle->StartBattle();
        Played played;
        const auto view = PiecesMatchControl::currentInstance();
        for (int frame = 0; frame < 6000 && battle->BattleStatus != BattleStatus_GameOver; ++frame) {
            if (skipBonus && view->Balance().is_mission_clear && !played.skipped) {
                const int32_t coinsOut = Pool()->SpawnedCount("coin_fly");
                EXPECT_TRUE(lua_.tryRun("PiecesMatchControl.getInstance():set_is_skip_balance()"));
                played.skipped = true;
                EXPECT_EQ(battle->BattleStatus, BattleStatus_GameOver);  // within the call
                EXPECT_EQ(Pool()->SpawnedCount("coin_fly"), coinsOut);  // no coin flies for the skipped specials
                break;
            }
            auto* director = GameDirector::getInstance();
            if (battle->isStateWaitSwap() && director->isCurrrentSwapPiecesEnable()) director->operateWithAI();
            Step();
        }
        EXPECT_EQ(battle->BattleStatus, BattleStatus_GameOver);
        Step(240);  // the last flights, beams and particles end

        for (MsgDispatchType type : kMatchTypes) {
            const auto sent = counter.sent.find(type);
            const auto handled = view->HandledMessages().find(type);
            EXPECT_EQ(sent == counter.sent.end() ? 0 : sent->second, handled == view->HandledMessages().end() ? 0 : handled->second)
                << "message type " << type;
        }
        // Nothing is out of the pool but what the board still shows: its objects and its floor (and,
        // after a skip, the coins that landed during it, which stay until the game over).
        const Unmapped unmapped = UnmappedOutObjects(*battle, played.skipped);
        EXPECT_EQ(unmapped.names, "") << "out of the pool and not on the board";
        EXPECT_EQ(OutOfThePool(), MappedPoolObjects(*battle) + unmapped.kept);
        played.missionUnits = lua_.getGlobal<int>("units");
        played.coinCalls = lua_.getGlobal<int>("coins");
        played.gold = view->Balance().get_total_gold();

        battle->gameOver();
        for (const auto& [key, entry] : *BattlePoolManager::getInstance().Entity()) {
            if (entry.PreloadCount <= 0 || !entry.Template()) continue;
            EXPECT_EQ(Pool()->SpawnedCount(entry.AssetName()), 0) << entry.AssetName();
            EXPECT_GE(Pool()->FreeCount(entry.AssetName()), std::min(entry.PreloadCount, platform::ObjectPool::kMaxPreload)) << entry.AssetName();
        }
        battle->gameExit();
        for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
        return played;
    }

    static platform::ObjectPool* Pool() {
        return platform::GameObject::Find("GameScene/SpawnPool_Battle")->GetComponent<platform::ObjectPool>();
    }
    static int32_t OutOfThePool() {
        int32_t out = 0;
        for (const auto& [key, entry] : *BattlePoolManager::getInstance().Entity())
            if (entry.PreloadCount > 0 && entry.Template()) out += Pool()->SpawnedCount(entry.AssetName());
        return out;
    }
    // The objects out of the pool that the element map does not hold: how many belong to the board's
    // floor (floor tiles, exit marks) or are coins kept after a skip, and the names of the others.
    struct Unmapped {
        int32_t kept = 0;
        std::string names;
    };
    Unmapped UnmappedOutObjects(const BattleManager& battle, bool skipped) {
        std::set<const platform::GameObject*> mapped;
        for (uint64_t id : battle.elementObjectIds()) mapped.insert(battle.getElementObject(id));
        Unmapped unmapped;
        std::vector<const platform::GameObject*> open;
        for (const platform::Scene* scene : {&engine_.scenes().activeScene(), &engine_.scenes().keepAliveScene()})
            for (const auto& root : scene->roots()) open.push_back(root.get());
        while (!open.empty()) {
            const platform::GameObject* object = open.back();
            open.pop_back();
            if (BattlePoolManager::getInstance().SpawnSerial(object) != 0 && !mapped.contains(object)) {
                const std::string& name = object->name();
                if (name.find("Tile_") != std::string::npos || name == "eff_exit" || (skipped && name == "coin_fly"))
                    ++unmapped.kept;
                else
                    unmapped.names += name + " ";
            }
            for (std::size_t i = 0; i < object->childCount(); ++i) open.push_back(object->GetChild(i));
        }
        return unmapped;
    }
    static int32_t MappedPoolObjects(const BattleManager& battle) {
        int32_t mapped = 0;
        for (uint64_t id : battle.elementObjectIds())
            if (BattlePoolManager::getInstance().SpawnSerial(battle.getElementObject(id)) != 0) ++mapped;
        return mapped;
    }

    MatchBattleTest() {
        RegisterAppBindings(lua_);
        platform::RegisterUIBindings(lua_);
        RegisterBattleBindings(lua_);
        RegisterMatchBindings(lua_);
    }
    platform::LuaState lua_;
};

class SampleLevelBattleTest : public MatchBattleTest, public ::testing::WithParamInterface<const char*> {};

// Every sample level, cut to three moves: its battle reaches game over, every match message is
// shown by the match view, and nothing is left out of the pool.
TEST_P(SampleLevelBattleTest, AnAutoPlayedBattleEndsWithEveryMatchShownAndThePoolBackToItsSize) {
    PlayToTheEnd(ShortLevel(GetParam(), 3));
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, SampleLevelBattleTest,
                         ::testing::Values("cats.json", "chocolate.json", "covers.json", "creators.json", "curtains.json", "drops.json",
                                           "eggs.json", "gifts.json", "groups.json", "honeybears.json", "jelly.json", "magicbox.json",
                                           "mailbox.json", "multicell.json", "oversize.json", "oversize_zones.json", "plain.json",
                                           "randombears.json", "spreaders.json", "structure.json", "timed.json", "triggered.json"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

// A level won early: the left-over moves become specials that earn gold and fly coins, the
// mission pieces fly to their icons, and every coin lands and goes back; skipped, the bonus ends
// at once with the same gold.
TEST_F(MatchBattleTest, AWonLevelsBonusFliesItsCoinsAndTheMissionUnitsReachTheirIcons) {
    const Played played = PlayToTheEnd(EarlyWonLevel());
    EXPECT_GE(played.missionUnits, 6);
    EXPECT_GT(played.gold, 50);
    EXPECT_GT(played.coinCalls, 1);  // the win gold, then every landed coin

    // The same bonus skipped by the script: game over within the call, the same gold, no coin.
    log_.clear();
    const Played skipped = PlayToTheEnd(EarlyWonLevel(), true);
    EXPECT_TRUE(skipped.skipped);
    EXPECT_EQ(skipped.gold, played.gold);
}

// The battle script skips a won level's bonus from inside a script call: the engine runs to its
// game over within it, the script's own message receiver hears the game over, and the result
// shows as a win.
TEST_F(MatchBattleTest, TheBattleScriptSkipsTheBonusAndShowsTheWin) {
    BattleManager::InjectDebugLevelInfo(0, 1, EarlyWonLevel());
    const auto script = GameApp::App().ResMgr()->LoadText("lua/battle.lua.bytes", true);
    ASSERT_TRUE(script && !script->empty());
    // The battle script's own module, as the host's loader would find it.
    const auto props = GameApp::App().ResMgr()->LoadText("lua/battleprops.lua.bytes", true);
    ASSERT_TRUE(props && !props->empty());
    lua_.setGlobal("propsSource", *props);
    ASSERT_TRUE(lua_.tryRun("package.preload['lua/battleprops'] = load(propsSource)"));
    ASSERT_TRUE(lua_.tryRun("Battle = (function() " + *script + " end)()"));
    ASSERT_TRUE(lua_.tryRun(R"(
        results = {}
        Battle.Enter(1, 0, BattleType.normal, { seed = 3,
            onResult = function(victory, gold) results[#results + 1] = tostring(victory) .. ":" .. gold end })
    )"));
    for (int frame = 0; frame < 6000; ++frame) {
        // The chooser moves for the player.
        BattleManager* battle = BattleManager::getInstance();
        auto* director = GameDirector::getInstance();
        if (battle && battle->isStateWaitSwap() && director->isCurrrentSwapPiecesEnable()) director->operateWithAI();
        Step();
        ASSERT_TRUE(lua_.tryRun("Battle.Update(1 / 60) if Battle.InBonus() then Battle.SkipBonus() end inBattle = Battle.IsIn()"));
        if (!lua_.getGlobal<bool>("inBattle")) break;
    }
    EXPECT_THAT(log_.texts(), ::testing::Contains(::testing::HasSubstr("[battle] bonus skipped")));
    ASSERT_TRUE(lua_.tryRun("result = table.concat(results, ',')"));
    EXPECT_THAT(lua_.getGlobal<std::string>("result"), ::testing::StartsWith("true:"));
    EXPECT_EQ(BattleManager::getInstance(), nullptr);
    for (const auto& line : ErrorLines()) ADD_FAILURE() << line;
}

}  // namespace
