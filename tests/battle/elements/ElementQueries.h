#pragma once
// What the element view fixtures share: the script that records the battle's mission reports, its
// reports, and the elements of a kind on the engine's board.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/lua/bindings/AppBindings.h"
#include "battle/view/BattleManager.h"
#include "battle/view/lua/BattleBindings.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/turn/GameDirector.h"
#include "platform/lua/LuaState.h"

namespace elementtest {

// Binds the battle for scripts and runs the fixture script: mission flights aim at target (a Lua
// expression), each mission progress is recorded in `reports`, and more runs after (further
// handlers). Whether the script ran.
inline bool RecordMissionReports(platform::LuaState& lua, BattleManager* battle, const std::string& target,
                                 const std::string& more = "") {
    RegisterAppBindings(lua);
    RegisterBattleBindings(lua);
    lua.setGlobal("battle", battle);
    return lua.tryRun(R"(
        reports = {}
        battle:RegisterActionHandler(LuaActionType.GetMissionTargetPosition, function() return )" +
                      target + R"( end)
        battle:RegisterActionHandler(LuaActionType.UpdateMissionProgress, function(action, mission, count)
            reports[#reports + 1] = mission .. "x" .. count
        end)
    )" + more);
}

// The fixture script's `reports` table, joined with commas.
inline std::string ScriptReports(platform::LuaState& lua) {
    EXPECT_TRUE(lua.tryRun("result = table.concat(reports, ',')"));
    return lua.getGlobal<std::string>("result");
}

// The elements of a kind on the board, column by column.
inline std::vector<std::shared_ptr<MatchThree::ItemBase>> BoardItemsOf(MatchThree::ItemTypeEnum kind) {
    std::vector<std::shared_ptr<MatchThree::ItemBase>> items;
    for (int32_t c = 0; c < MatchThree::MatchDataPool::TotalNumColumns; ++c)
        for (int32_t r = 0; r < MatchThree::MatchDataPool::TotalNumRows; ++r)
            if (const auto cell = MatchThree::GameDirector::getInstance()->itemsAtColumnRow(c, r))
                for (const auto& item : cell->getWholeItems())
                    if (item && item->ItemType == kind) items.push_back(item);
    return items;
}

}  // namespace elementtest
