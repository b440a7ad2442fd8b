#pragma once

namespace platform {
class LuaState;
}  // namespace platform

// The town camera, the main-camera holder, the elastic drag camera and the pointer sway, for scripts.
void RegisterCameraBindings(platform::LuaState& lua);
