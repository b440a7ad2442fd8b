/*
 * Fills a new script environment group by group; the enumerations go in before the engine classes
 * whose members use them.
 */
#include "app/lua/bindings/AppBindings.h"

#include "app/launch/LaunchBindings.h"

void RegisterAppBindings(platform::LuaState& lua) {
    RegisterRootBindings(lua);
    RegisterResourceBindings(lua);
    RegisterNetBindings(lua);
    RegisterPackBindings(lua);
    RegisterMediaBindings(lua);
    RegisterEngineEnums(lua);
    RegisterEngineBindings(lua);
    RegisterLaunchBindings(lua);
}
