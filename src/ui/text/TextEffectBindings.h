#pragma once
// The script surface of the toolkit's text components, and their scene type names.

namespace platform {
class LuaState;
}

void RegisterTextEffectBindings(platform::LuaState& lua);
void RegisterTextEffectComponents();
