#pragma once
// The classes of the app host and of the rules engine that scripts use, registered with a
// script environment under their own names.

namespace platform {
class LuaState;
}  // namespace platform

// Everything below, in dependency order; the Lua host runs it on every new environment.
void RegisterAppBindings(platform::LuaState& lua);

// Vector2 and Vector3, unless the environment has them already.
void RegisterVectorValues(platform::LuaState& lua);
// Scene objects, the app root, logging, events, the Lua host and its localisers.
void RegisterRootBindings(platform::LuaState& lua);
// The virtual file system and the resource manager.
void RegisterResourceBindings(platform::LuaState& lua);
// Game posts and web calls, downloads, the server clock and the util helpers.
void RegisterNetBindings(platform::LuaState& lua);
// The downloadable packs: the pack manager, its events and the download states.
void RegisterPackBindings(platform::LuaState& lua);
// The key-value store, the audio manager and the background video.
void RegisterMediaBindings(platform::LuaState& lua);
// Tuning settings, board values, the battle state's class-wide operations and the director.
void RegisterEngineBindings(platform::LuaState& lua);
// The engine's enumerations.
void RegisterEngineEnums(platform::LuaState& lua);
