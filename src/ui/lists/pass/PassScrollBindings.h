#pragma once
// The script surface of the pass track and its scene type names.

namespace platform {
class LuaState;
}

void RegisterPassScrollBindings(platform::LuaState& lua);
void RegisterPassScrollComponents();
