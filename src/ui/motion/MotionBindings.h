#pragma once
// The script surface of the easing curves and motion components, and their scene type names.

namespace platform {
class LuaState;
}

void RegisterMotionBindings(platform::LuaState& lua);
void RegisterMotionComponents();
