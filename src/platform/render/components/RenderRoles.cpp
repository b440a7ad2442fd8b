#include "platform/render/components/RenderRoles.h"

#include <typeinfo>
#include <vector>

#include "platform/render/components/Camera.h"
#include "platform/render/components/RendererComponent.h"
#include "platform/render/components/SortingGroup.h"

namespace platform {

RenderRoles::Roles RenderRoles::Of(const Component& component) {
    // Keyed by the type's identity; a type seen under two type_info objects just has two entries.
    // A game has a few dozen component types: a plain scan of a short list beats hashing.
    struct Entry {
        const std::type_info* type;
        Roles roles;
    };
    thread_local std::vector<Entry> byType;
    thread_local Entry last{nullptr, {}};  // objects mostly repeat the type of the one before
    const std::type_info* type = &typeid(component);
    if (last.type == type) return last.roles;
    const Entry* entries = byType.data();
    for (std::size_t i = 0, count = byType.size(); i < count; ++i)
        if (entries[i].type == type) return (last = entries[i]).roles;
    const Roles roles{dynamic_cast<const Camera*>(&component) != nullptr,
                      dynamic_cast<const RendererComponent*>(&component) != nullptr,
                      dynamic_cast<const SortingGroup*>(&component) != nullptr};
    return (last = byType.emplace_back(Entry{type, roles})).roles;
}

const Camera* RenderRoles::AsCamera(const Component* component) {
    return component && Of(*component).camera ? static_cast<const Camera*>(component) : nullptr;
}

RendererComponent* RenderRoles::AsRenderer(Component* component) {
    return component && Of(*component).renderer ? static_cast<RendererComponent*>(component) : nullptr;
}

}  // namespace platform
