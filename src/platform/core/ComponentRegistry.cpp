/*
 * Looks up factories by type name and copiers by C++ type, in one registry made on first use.
 */
#include "platform/core/ComponentRegistry.h"

#include "platform/core/Component.h"

namespace platform {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
    // Registering a name again replaces its factory.
    factories_[typeName] = std::move(factory);
}

std::shared_ptr<Component> ComponentRegistry::Create(const std::string& typeName) const {
    auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second();
}

std::shared_ptr<Component> ComponentRegistry::Copy(const Component& original) const {
    // typeid gives the object's actual type, so a derived type without its own copier yields null,
    // not a sliced base copy.
    auto it = copiers_.find(std::type_index(typeid(original)));
    return it == copiers_.end() ? nullptr : it->second(original);
}

}  // namespace platform
