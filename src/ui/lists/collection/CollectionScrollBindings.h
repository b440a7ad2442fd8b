#pragma once
// The script surface of the collections list, and its scene type names.

namespace platform {
class LuaState;
}

void RegisterCollectionScrollBindings(platform::LuaState& lua);
void RegisterCollectionScrollComponents();
