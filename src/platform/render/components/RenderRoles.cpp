/*
 * Works out which render roles a component has by testing its dynamic type, and hands that probe
 * to RolesByType for lookup by type.
 */
#include "platform/render/components/RenderRoles.h"

#include "platform/render/components/Camera.h"
#include "platform/render/components/RendererComponent.h"
#include "platform/render/components/RolesByType.h"
#include "platform/render/components/SortingGroup.h"

namespace platform {

namespace {

// RenderFrame uses static_cast on the strength of these bits, so each must match a successful
// dynamic_cast; subclasses count too, so a MeshRenderer yields 2.
RenderRoles::Roles Probe(const Component& component) {
    RenderRoles::Roles roles = 0;
    if (dynamic_cast<const Camera*>(&component)) roles |= RenderRoles::Camera;
    if (dynamic_cast<const RendererComponent*>(&component)) roles |= RenderRoles::Renderer;
    if (dynamic_cast<const SortingGroup*>(&component)) roles |= RenderRoles::SortingGroup;
    return roles;
}

}  // namespace

RenderRoles::Roles RenderRoles::Of(const Component& component) {
    return RolesByType<Roles, Probe>(component);
}

}  // namespace platform
