#pragma once

namespace platform {

class LuaState;

// The screen vector and the UI classes scripted panels use: rect transforms, images, labels,
// controls with their listeners, canvas groups, scroll rects, the event system and pointer
// listeners. Needs the binding of Component first.
void RegisterUIBindings(LuaState& lua);

}  // namespace platform
