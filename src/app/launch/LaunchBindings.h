#pragma once
// The launch's script surface: the loading screen, the launcher's access to it, and the game
// options, channel and version comparison.

namespace platform {
class LuaState;
}  // namespace platform

void RegisterLaunchBindings(platform::LuaState& lua);
