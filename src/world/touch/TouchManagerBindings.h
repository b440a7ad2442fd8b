#pragma once

namespace platform {
class LuaState;
}  // namespace platform

// TouchManager and its touch types, for scripts (after the UI bindings, which bind the screen
// vector its events carry).
void RegisterTouchManagerBindings(platform::LuaState& lua);
