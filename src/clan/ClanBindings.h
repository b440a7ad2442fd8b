#pragma once
// What scripts reach of the clan system: the facade, its operations, the settings and login
// values, the outcome of a request, the clan and chat models and the leaderboard cache.

namespace platform {
class LuaState;
}

namespace Clan {

// Registers the clan classes with a script environment.
void RegisterClanBindings(platform::LuaState& lua);
// Adds that registration to every environment the Lua host makes.
void AddClanBindings();

}  // namespace Clan
