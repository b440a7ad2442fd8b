#pragma once
// The UI toolkit's scene component types and script surface.

namespace platform {
class LuaState;
}  // namespace platform

void RegisterUIToolkitBindings(platform::LuaState& lua);

// Registers the toolkit's component types and adds its bindings to every script environment.
// Safe to call more than once.
void RegisterUIToolkit();
