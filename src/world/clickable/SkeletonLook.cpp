/*
 * Reads and writes a skeleton's tint on the mesh renderer beside it, and offers a redraw and an
 * animation lookup; each function accepts a null skeleton.
 */
#include "world/clickable/SkeletonLook.h"

#include "platform/core/GameObject.h"
#include "platform/render/components/MeshRenderer.h"

namespace world {

platform::Color GetSkeletonColor(const platform::SkeletonAnimation* mesh) {
    const auto* renderer = mesh ? mesh->GetComponent<platform::MeshRenderer>() : nullptr;
    // Without a skeleton or a renderer the caller gets a default-constructed colour, not an error.
    return renderer ? renderer->color() : platform::Color{};
}

void SetSkeletonColor(platform::SkeletonAnimation* mesh, platform::Color color) {
    if (auto* renderer = mesh ? mesh->GetComponent<platform::MeshRenderer>() : nullptr) renderer->SetColor(color);
}

void RedrawSkeleton(platform::SkeletonAnimation* mesh) {
    if (mesh && mesh->valid()) mesh->Update(0.0f);
}

bool HasSkeletonAnimation(platform::SkeletonAnimation* mesh, const std::string& name) {
    return mesh && mesh->valid() && mesh->skeleton().data().FindAnimation(name) != nullptr;
}

}  // namespace world
