#pragma once
// The flight components' part of the script surface and of the scene's component types.

namespace platform {
class LuaState;
}  // namespace platform

void RegisterFlightBindings(platform::LuaState& lua);

// Registers the flight component types and adds their bindings to every script environment.
// Safe to call more than once.
void RegisterFlight();
