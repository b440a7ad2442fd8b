#pragma once
// The script surface of the toolkit's adapters components, and their scene type names.

namespace platform {
class LuaState;
}

void RegisterAdapterBindings(platform::LuaState& lua);
void RegisterAdapterComponents();
