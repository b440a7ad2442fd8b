#pragma once
// The clan list views as scene component types and as script classes.

namespace platform {
class LuaState;
}

namespace ClanScroll {

void RegisterClanViewBindings(platform::LuaState& lua);
// Registers the component types once and adds the script classes to every Lua environment.
void RegisterClanViewTypes();

}  // namespace ClanScroll
