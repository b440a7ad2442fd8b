#pragma once

namespace platform {
class LuaState;
}  // namespace platform

// Clickable world objects, buildings, the totem, the town controller and the ambient objects,
// for scripts (after the camera bindings).
void RegisterTownBindings(platform::LuaState& lua);
