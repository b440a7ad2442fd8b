#pragma once
// Maps component type names (as written in scene files) to factories. Process-wide: each
// module registers its types once at start-up.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Component.h"

namespace platform {

class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;
    using Copier = std::function<std::shared_ptr<Component>(const Component&)>;

    static ComponentRegistry& Instance();

    void Register(const std::string& typeName, Factory factory);
    // Registers the type by name and, when it can be copied, its copy for copies of live objects.
    template <typename T>
    void Register(const std::string& typeName) {
        Register(typeName, [] { return Component::Create<T>(); });
        RegisterCopy<T>();
    }
    template <typename T>
    void RegisterCopy() {
        if constexpr (std::is_copy_constructible_v<T>)
            copiers_[std::type_index(typeid(T))] = [](const Component& c) {
                return std::make_shared<T>(static_cast<const T&>(c));
            };
    }
    // A detached copy of the component; null when its type has no registered copy.
    std::shared_ptr<Component> Copy(const Component& original) const;
    bool Contains(const std::string& typeName) const { return factories_.count(typeName) != 0; }
    std::shared_ptr<Component> Create(const std::string& typeName) const;  // null when unknown

private:
    std::unordered_map<std::string, Factory> factories_;
    std::unordered_map<std::type_index, Copier> copiers_;
};

}  // namespace platform
