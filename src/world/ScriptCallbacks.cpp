/*
 * Gives Lua scripts a Vector3 built from three floats; a repeated call is harmless because a state
 * that knows the type is left alone.
 */
#include "world/ScriptCallbacks.h"

#include "platform/core/Vector.h"
#include "platform/lua/ClassBinder.h"

namespace world {

void BindVector3(platform::LuaState& lua) {
    if (lua.types().find<platform::Vector3>()) return;
    platform::ClassBinder<platform::Vector3>(lua, "Vector3")
        .constructor<float, float, float>()
        .property("x", &platform::Vector3::x)
        .property("y", &platform::Vector3::y)
        .property("z", &platform::Vector3::z);
}

}  // namespace world
