/*
 * Puts the town scene's component types into the process-wide component registry under text names,
 * then hands the camera, town and map item binding functions to the Lua host. The physics types go
 * in through their own helper, the rest one by one. The registry part runs on each call, while a
 * function-local flag lets the bindings through on the first call alone.
 */
#include "world/town/TownComponentTypes.h"

#include "app/lua/LuaMananger.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics2d/Physics2DComponentTypes.h"
#include "platform/tween/PathCreator.h"
#include "world/camera/CameraBindings.h"
#include "world/camera/CameraBoundsMove.h"
#include "world/camera/CameraController.h"
#include "world/camera/CameraMove.h"
#include "world/clickable/CullingObject.h"
#include "world/clickable/SkeletonClick.h"
#include "world/mapitems/MapItem.h"
#include "world/mapitems/MapItemBindings.h"
#include "world/mapitems/PathActor.h"
#include "world/mapitems/PathSelector.h"
#include "world/mapobjects/MachinePartData.h"
#include "world/mapobjects/MapObject.h"
#include "world/town/Building.h"
#include "world/town/MainTown.h"
#include "world/town/OutlineSwitch.h"
#include "world/town/Totem.h"
#include "world/town/TownBindings.h"

void RegisterTownComponentTypes() {
    auto& registry = platform::ComponentRegistry::Instance();
    platform::RegisterPhysics2DComponentTypes();  // the box colliders of buildings and items
    registry.Register<platform::PathCreator>("PathCreator");
    registry.Register<CameraController>("CameraController");
    registry.Register<CameraBoundsMove>("CameraBoundsMove");
    registry.Register<CameraMove>("CameraMove");
    registry.Register<CullingObject>("CullingObject");
    registry.Register<SkeletonClick>("SkeletonClick");
    registry.Register<OutlineSwitch>("OutlineSwitch");
    registry.Register<Building>("Building");
    registry.Register<Airship>("Airship");
    registry.Register<Totem>("Totem");
    registry.Register<SpriteBuilding>("SpriteBuilding");
    registry.Register<MainTown>("MainTown");
    registry.Register<MapItem>("MapItem");
    registry.Register<MapBox>("MapBox");
    registry.Register<MapSkeleton>("MapSkeleton");
    registry.Register<MapGas>("MapGas");
    registry.Register<MapDummy>("MapDummy");
    registry.Register<PathSelector>("PathSelector");
    registry.Register<PathActor>("PathActor");
    // The text key is written apart from the C++ type, so it carries no namespace:
    // MapObjects::Crow is found as "Crow". Renaming a class leaves its key as it is, while
    // changing the key breaks whatever looks it up.
    registry.Register<MapObjects::Crow>("Crow");
    registry.Register<MapObjects::Leaf>("Leaf");
    registry.Register<MachinePartData>("MachinePartData");
    // Outlives the call, so a second call adds no binding function twice.
    static bool bound = false;
    if (!bound) {
        bound = true;
        // The camera bindings are added before the town's, the order TownBindings.h states.
        LuaMananger::AddBindings(&RegisterCameraBindings);
        LuaMananger::AddBindings(&RegisterTownBindings);
        LuaMananger::AddBindings(&RegisterMapItemBindings);
    }
}
