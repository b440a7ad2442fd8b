#include "platform/render/components/RenderRoles.h"

#include "platform/render/components/Camera.h"
#include "platform/render/components/RendererComponent.h"
#include "platform/render/components/RolesByType.h"
#include "platform/render/components/SortingGroup.h"

namespace platform {

namespace {

RenderRoles::Roles Probe(const Component& component) {
    return {dynamic_cast<const Camera*>(&component) != nullptr, dynamic_cast<const RendererComponent*>(&component) != nullptr,
            dynamic_cast<const SortingGroup*>(&component) != nullptr};
}

}  // namespace

RenderRoles::Roles RenderRoles::Of(const Component& component) {
    return RolesByType<Roles, Probe>(component);
}

}  // namespace platform
