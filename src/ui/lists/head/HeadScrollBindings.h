#pragma once
// The script surface of the avatar grid, and its scene type names.

namespace platform {
class LuaState;
}

void RegisterHeadScrollBindings(platform::LuaState& lua);
void RegisterHeadScrollComponents();
