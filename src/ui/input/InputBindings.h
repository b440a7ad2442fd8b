#pragma once
// The script surface of the toolkit's input components, and their scene type names.

namespace platform {
class LuaState;
}

void RegisterInputBindings(platform::LuaState& lua);
void RegisterInputComponents();
