#pragma once

namespace platform {
class LuaState;
}  // namespace platform

// TouchManager, its touch types and the screen vector its events carry, for scripts.
void RegisterTouchManagerBindings(platform::LuaState& lua);
