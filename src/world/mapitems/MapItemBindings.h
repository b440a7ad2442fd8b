#pragma once

namespace platform {
class LuaState;
}  // namespace platform

// Map items, their types and factory, and the path walkers, for scripts (after the town bindings).
void RegisterMapItemBindings(platform::LuaState& lua);
