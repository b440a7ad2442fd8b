#pragma once
// The script surface of the toolkit's decorations components, and their scene type names.

namespace platform {
class LuaState;
}

void RegisterDecorationBindings(platform::LuaState& lua);
void RegisterDecorationComponents();
