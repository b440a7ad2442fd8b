#pragma once
// The match view's script surface: the balance operations of the end-of-level bonus.

namespace platform {
class LuaState;
}  // namespace platform

void RegisterMatchBindings(platform::LuaState& lua);
// Adds the bindings to every script state the app makes; once.
void RegisterMatch();
