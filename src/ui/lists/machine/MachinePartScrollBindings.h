#pragma once
// The script surface of the machine-part carousel, and its scene type names.

namespace platform {
class LuaState;
}

void RegisterMachinePartScrollBindings(platform::LuaState& lua);
void RegisterMachinePartScrollComponents();
