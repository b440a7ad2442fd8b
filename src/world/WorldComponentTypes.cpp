/*
 * Fills the component registry with the world's types by calling each area's own registration, and
 * hands the touch script bindings to the Lua host.
 */
#include "world/WorldComponentTypes.h"

#include "app/lua/LuaMananger.h"
#include "app/root/StandInManagers.h"
#include "platform/core/ComponentRegistry.h"
#include "ui/UIToolkit.h"
#include "world/map/MapComponentTypes.h"
#include "world/puzzle/PuzzleBindings.h"
#include "world/speedrace/SpeedraceBindings.h"
#include "world/touch/TouchManager.h"
#include "world/touch/TouchManagerBindings.h"
#include "world/town/TownComponentTypes.h"

void RegisterWorldComponentTypes() {
    platform::ComponentRegistry::Instance().Register<TouchManager>(ServiceComponentNames::TouchManager);
    RegisterPuzzleComponentTypes();
    RegisterSpeedraceComponentTypes();
    RegisterMapComponentTypes();
    // Keeps a repeated call from adding the touch bindings a second time; the component
    // registrations do run again.
    static bool bound = false;
    if (!bound) {
        bound = true;
        LuaMananger::AddBindings(&RegisterTouchManagerBindings);
    }
    RegisterTownComponentTypes();
    RegisterUIToolkit();  // the world's scenes use the toolkit's motion components
}
