#pragma once
// Maps component type names (as written in scene files) to factories. Process-wide: each
// module registers its types once at start-up.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    static ComponentRegistry& Instance();

    void Register(const std::string& typeName, Factory factory);
    template <typename T>
    void Register(const std::string& typeName) {
        Register(typeName, [] { return std::make_shared<T>(); });
    }
    bool Contains(const std::string& typeName) const { return factories_.count(typeName) != 0; }
    std::shared_ptr<Component> Create(const std::string& typeName) const;  // null when unknown

private:
    std::unordered_map<std::string, Factory> factories_;
};

}  // namespace platform
