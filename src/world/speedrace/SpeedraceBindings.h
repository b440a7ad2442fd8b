#pragma once

namespace platform {
class LuaState;
}

// The speed race's script surface: the row record and the row component.
void RegisterSpeedraceBindings(platform::LuaState& lua);
// Registers the row component's scene name and the script bindings (once).
void RegisterSpeedraceComponentTypes();
