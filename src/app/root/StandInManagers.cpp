/*
 * Puts one empty component type under each service name still free in the registry, so a component
 * registered before this call keeps its name.
 */
#include "app/root/StandInManagers.h"

#include "platform/core/ComponentRegistry.h"

namespace {

class StandInServiceComponent : public platform::Component {};

}  // namespace

void RegisterServiceComponentStandIns() {
    auto& registry = platform::ComponentRegistry::Instance();
    for (const char* name : {ServiceComponentNames::SNSManager, ServiceComponentNames::TouchManager,
                             ServiceComponentNames::DirtyWordsManager, ServiceComponentNames::AndroidBack})
        if (!registry.Contains(name)) registry.Register<StandInServiceComponent>(name);
}
