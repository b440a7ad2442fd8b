/*
 * Registers the service components by name, so they can be created from a string, and hands their
 * script bindings to the Lua host.
 */
#include "services/ServicesComponentTypes.h"

#include "app/lua/LuaMananger.h"
#include "app/root/StandInManagers.h"
#include "platform/core/ComponentRegistry.h"
#include "services/MatchCNAntiAddictionLogin.h"
#include "services/ServicesBindings.h"
#include "services/device/SafeAreaPanel.h"
#include "services/filters/DirtyWordsManager.h"
#include "services/filters/InputCharFilter.h"
#include "services/filters/InputMarkers.h"
#include "services/login/SNSManager.h"

void RegisterServicesComponentTypes() {
    auto& registry = platform::ComponentRegistry::Instance();
    // These two names are shared constants because the app root uses them as well; the rest are
    // literals that must match the templates.
    registry.Register<SNS::SNSManager>(ServiceComponentNames::SNSManager);
    registry.Register<DirtyWordsManager>(ServiceComponentNames::DirtyWordsManager);
    registry.Register<InputCharFilter>("InputCharFilter");
    registry.Register<MatchEmail>("MatchEmail");
    registry.Register<MatchName>("MatchName");
    registry.Register<MatchCNAntiAddictionLogin>("MatchCNAntiAddictionLogin");
    registry.Register<SafeAreaPanel>("SafeAreaPanel");
    // Calling again repeats the registrations above but must not add the same bindings twice.
    static bool bound = false;
    if (!bound) {
        bound = true;
        LuaMananger::AddBindings(&RegisterServicesBindings);
    }
}
