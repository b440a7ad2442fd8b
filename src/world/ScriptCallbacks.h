#pragma once
// Script functions handed to the town as callbacks, and the scripts' component lookups: a failing script function logs its error
// (through the Lua host's sink) instead of breaking the frame that calls it back.

#include "platform/core/GameObject.h"
#include "platform/lua/LuaFunction.h"
#include "platform/lua/LuaState.h"

#include <functional>

namespace world {

inline std::function<void()> ScriptCallback(platform::LuaFunction function) {
    if (!function) return {};
    return [function] { function.tryCall(); };
}

// The component of the type on the object, for the scripts' "Of(gameObject)" lookups.
template <typename T>
T* ComponentOf(platform::GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

// Binds Vector3 for the town's positions unless another layer did.
void BindVector3(platform::LuaState& lua);

}  // namespace world
