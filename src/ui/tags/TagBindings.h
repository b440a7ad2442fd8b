#pragma once
// The script surface of the toolkit's tags components, and their scene type names.

namespace platform {
class LuaState;
}

void RegisterTagBindings(platform::LuaState& lua);
void RegisterTagComponents();
