/*
 * Ties each script-facing component class to the string that scene data uses for it, so renaming a
 * string breaks data that still names it.
 */
#include "app/lua/LuaComponentTypes.h"

#include "app/lua/AnimationEvent2Lua.h"
#include "app/lua/LocalizeImageUpdate.h"
#include "app/lua/LocalizeTextUpdate.h"
#include "platform/core/ComponentRegistry.h"

void RegisterLuaComponentTypes() {
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<LocalizeTextUpdate>("LocalizeTextUpdate");
    registry.Register<LocalizeImageUpdate>("LocalizeImageUpdate");
    registry.Register<AnimationEvent2Lua>("AnimationEvent2Lua");
}
