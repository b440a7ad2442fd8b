#pragma once
// The battle's part of the script surface, and the battle's scene component types.

namespace platform {
class LuaState;
}  // namespace platform

void RegisterBattleBindings(platform::LuaState& lua);

// Registers the battle's component types and adds its bindings to every script environment.
// Safe to call more than once.
void RegisterBattle();
