/*
 * Enters the map's component classes in the component registry by name and hands
 * RegisterMapBindings to the Lua host as a function pointer, so no Lua state is needed at this
 * point.
 */
#include "world/map/MapComponentTypes.h"

#include "app/lua/LuaMananger.h"
#include "platform/core/ComponentRegistry.h"
#include "world/map/BoxBounds.h"
#include "world/map/InfinityLevelConfig.h"
#include "world/map/InstanceLevelEntry.h"
#include "world/map/LevelEntry.h"
#include "world/map/MapBindings.h"
#include "world/map/RenderCamera.h"
#include "world/map/ScrollScript.h"
#include "world/map/ScrollingWidget.h"
#include "world/map/Tower.h"

void RegisterMapComponentTypes() {
    auto& registry = platform::ComponentRegistry::Instance();
    registry.Register<InfinityLevel::BoxBounds>("BoxBounds");
    registry.Register<InfinityLevel::RenderCamera>("RenderCamera");
    registry.Register<InfinityLevel::LevelEntry>("LevelEntry");
    registry.Register<Instances::Boxroom::InstanceLevelEntry>("InstanceLevelEntry");
    registry.Register<InfinityLevel::ScrollingWidget>("ScrollingWidget");
    registry.Register<InfinityLevel::Tower>("Tower");
    registry.Register<InfinityLevel::InfinityLevelConfig>("InfinityLevelConfig");
    registry.Register<InfinityLevel::ScrollScript>("ScrollScript");
    // The flag covers the Lua part alone: a second call registers the type names again, but the
    // bindings are added once per process.
    static bool bound = false;
    if (!bound) {
        bound = true;
        LuaMananger::AddBindings(&RegisterMapBindings);
    }
}
