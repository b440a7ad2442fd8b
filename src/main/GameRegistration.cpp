/*
 * Runs the registration of component types and script bindings in a fixed order, once per process
 * however often RegisterGame is called.
 */
#include "GameRegistration.h"

#include "ScreenCapture.h"
#include "ScreenKit.h"
#include "ServerAddresses.h"
#include "app/lua/LuaMananger.h"
#include "app/root/AppComponentTypes.h"
#include "battle/view/lua/BattleBindings.h"
#include "clan/ClanBindings.h"
#include "platform/ui/UIBindings.h"
#include "platform/ui/UIComponentTypes.h"
#include "purchase/store/Store.h"
#include "services/ServicesComponentTypes.h"
#include "ui/UIToolkit.h"
#include "world/WorldComponentTypes.h"

void RegisterGame() {
    // The initialiser of a local static runs on the first call only, and a second thread arriving
    // meanwhile waits for it. The returned value merely gives the static something to hold.
    static const bool registered = [] {
        platform::RegisterUIComponentTypes();
        LuaMananger::AddBindings(&platform::RegisterUIBindings);
        RegisterWorldComponentTypes();  // before the app's stand-ins take the names left free
        RegisterServicesComponentTypes();
        RegisterAppComponentTypes();
        RegisterBattle();
        RegisterUIToolkit();
        Clan::AddClanBindings();
        billing::AddStoreBindings();
        LuaMananger::AddBindings(&ScreenCapture::Bind);
        LuaMananger::AddBindings(&ServerAddresses::Bind);
        LuaMananger::AddBindings(&ScreenKit::Bind);
        return true;
    }();
    (void)registered;
}
