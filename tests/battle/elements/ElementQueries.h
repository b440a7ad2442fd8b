#pragma once
// Queries the element view fixtures share: the mission reports their scripts record and the
// elements of a kind on the engine's board.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/MatchItem.h"
#include "engine/turn/GameDirector.h"
#include "platform/lua/LuaState.h"

namespace elementtest {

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
