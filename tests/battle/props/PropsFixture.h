#pragma once
// A battle entered on a level and settled, with a script that answers the prop view's callbacks
// (prop button place and size, fixed booster cells, the battle screen's objects by path) and
// records the props it is told were used.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/lua/bindings/AppBindings.h"
#include "battle/view/BattleTestSupport.h"
#include "battle/view/props/PropUseControl.h"
#include "engine/turn/GameDirector.h"
#include "platform/lua/LuaState.h"
#include "platform/ui/UIBindings.h"
#include "world/touch/TouchManager.h"

namespace propstest {

constexpr const char* kScript = R"(
    used = {}
    counts = { [4] = 1, [5] = 1, [6] = 1, [7] = 1 }
    fixedCells = {}
    uiObjects = {}
    local battle = BattleManager.getInstance()
    battle:RegisterActionHandler(LuaActionType.GetBattleUITransform, function(action, path) return uiObjects[path] end)
    battle:RegisterActionHandler(LuaActionType.UsePropSuccess, function(action, propId)
        used[#used + 1] = propId
        counts[propId] = counts[propId] - 1
    end)
    battle:RegisterActionHandler(LuaActionType.GetPropPosition, function(action, propId) return Vector2(130, 560) end)
    battle:RegisterActionHandler(LuaActionType.GetPropSize, function(action, propId) return Vector2(180, 100) end)
    battle:RegisterActionHandler(LuaActionType.GetFixedPosChangeToEffect, function(action, kind)
        local cell = fixedCells[kind] or { 0, 0 }
        return Vector2(cell[1], cell[2])
    end)
)";

// The pool's look-ups of the readied-battle fixture, for a fixture that enters its own battles.
struct PoolLookups : battletest::ReadiedBattleFixture {
    using ReadiedBattleFixture::OutInstances;
};

class PropsFixture : public battletest::BattleFixture {
protected:
    PropsFixture() {
        RegisterAppBindings(lua_);
        platform::RegisterUIBindings(lua_);
        RegisterBattleBindings(lua_);
        GameApp::App().ResMgr()->LoadTemplate("ClippingNode", "ClippingNode", true);  // as the battle script does
    }
    ~PropsFixture() override { Leave(); }

    // Enters the level (a sample level's text, or the plain first level) and, unless told not
    // to, steps until the engine waits for a swap.
    void Enter(const std::string& levelText = "", int32_t levelId = 1, bool settle = true) {
        if (!levelText.empty()) BattleManager::InjectDebugLevelInfo(0, levelId, levelText);
        battle_ = NewBattle();
        battle_->readyBattle(levelId, 0, 1);
        battle_->intoBattle(levelId, 0, 0, 0, 7);
        battle_->StartBattle();
        battle_->registerTouchEvent();
        ASSERT_TRUE(lua_.tryRun(kScript));
        if (settle) {
            ASSERT_TRUE(Settle());
        }
    }
    void Leave() {
        if (!battle_) return;
        battle_->deregisterTouchEvent();
        battle_->gameOver();
        battle_->gameExit();
        battle_.reset();
    }
    MatchThree::GameDirector& Director() const { return *MatchThree::GameDirector::getInstance(); }
    PropUseControl& Props() const { return *PropUseControl::currentInstance(); }
    bool Waiting() const { return battle_->isStateWaitSwap() && Director().isCurrrentSwapPiecesEnable(); }
    bool Settle(int maxFrames = 900) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (Waiting()) return true;
            Step();
        }
        return false;
    }
    // Steps the clock by about that many seconds.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    bool TouchOn() const {
        const TouchManager* touches = TouchManager::GetInstance();
        return !touches || touches->TouchProcess();
    }
    // A tap on the cell through the battle's touch handlers.
    void TapCell(int32_t column, int32_t row) {
        const platform::Vector2 at = battle_->GetPeiceScreenPosAt(column, row);
        battle_->touchBegin(at, 0.0f);
        battle_->touchEnded(at, 0.0f);
    }
    std::vector<int> Used() {
        std::vector<int> used;
        const int count = Lua<int>("#used");
        for (int i = 1; i <= count; ++i) used.push_back(Lua<int>("used[" + std::to_string(i) + "]"));
        return used;
    }
    template <typename V>
    V Lua(const std::string& expression) {
        EXPECT_TRUE(lua_.tryRun("value_ = " + expression));
        return lua_.getGlobal<V>("value_");
    }
    static std::vector<platform::GameObject*> OutInstances(const std::string& asset) { return PoolLookups::OutInstances(asset); }
    void Run(const std::string& code) { ASSERT_TRUE(lua_.tryRun(code)) << code; }

    platform::LuaState lua_;
    std::shared_ptr<BattleManager> battle_;
};

}  // namespace propstest
