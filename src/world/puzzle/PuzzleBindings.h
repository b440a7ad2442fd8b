#pragma once

namespace platform {
class LuaState;
}

// The mini-games' script surface: the game proxy, the pull puzzle's pieces, hero and enumerations.
void RegisterPuzzleBindings(platform::LuaState& lua);
// Registers the mini-games' scene components and their script bindings (once).
void RegisterPuzzleComponentTypes();
