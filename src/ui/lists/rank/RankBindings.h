#pragma once
// The script surface of the tournament ranking lists, and their scene type names.

namespace platform {
class LuaState;
}

void RegisterRankBindings(platform::LuaState& lua);
void RegisterRankComponents();
