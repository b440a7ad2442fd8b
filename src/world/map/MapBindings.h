#pragma once

namespace platform {
class LuaState;
}

// The tower map, its cameras, tiles, towers and level buttons for scripts.
void RegisterMapBindings(platform::LuaState& lua);
