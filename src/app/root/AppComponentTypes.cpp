#include "app/root/AppComponentTypes.h"

#include "app/lua/LuaComponentTypes.h"
#include "app/root/EventDispatch.h"
#include "app/root/Launcher.h"
#include "app/root/StandInManagers.h"
#include "platform/anim/AnimComponentTypes.h"
#include "platform/core/ComponentRegistry.h"

void RegisterAppComponentTypes() {
    platform::ComponentRegistry::Instance().Register<Launcher>("Launcher");
    platform::ComponentRegistry::Instance().Register<EventDispatch>("EventDispatch");
    RegisterServiceComponentStandIns();
    RegisterLuaComponentTypes();
    platform::RegisterAnimComponentTypes();
}
