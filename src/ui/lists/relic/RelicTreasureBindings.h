#pragma once
// The script surface of the free-gift and relic-treasure lists and their scene type names.

namespace platform {
class LuaState;
}

void RegisterRelicTreasureBindings(platform::LuaState& lua);
void RegisterRelicTreasureComponents();
