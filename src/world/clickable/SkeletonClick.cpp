/*
 * Binds the clickable's colour operations to a skeletal mesh: the mesh is looked up when the
 * object awakes, and tinting and the enabled check then go through that reference.
 */
#include "world/clickable/SkeletonClick.h"

#include "world/SceneLinks.h"
#include "world/clickable/SkeletonLook.h"

void SkeletonClick::Awake() {
    platform::GameObject* slot = world::ResolveLink(*gameObject(), meshSlot);
    // The children are searched only when the slot does not resolve; a slot without a skeleton
    // leaves the mesh empty, and IsEnable then answers false.
    mesh_ = slot ? slot->GetComponent<platform::SkeletonAnimation>()
                 : gameObject()->GetComponentInChildren<platform::SkeletonAnimation>(true);
    SetActive(activeClickOnAwake);
}

void SkeletonClick::SetColor(platform::Color color) {
    world::SetSkeletonColor(mesh_.Get(), color);
}

platform::Color SkeletonClick::GetColor() const {
    return world::GetSkeletonColor(mesh_.Get());
}

bool SkeletonClick::IsEnable() const {
    const auto* mesh = mesh_.Get();
    return mesh && mesh->enabled();
}

void SkeletonClick::ReadFields(const nlohmann::json& fields) {
    ObjectClickable::ReadFields(fields);
    meshSlot = world::ReadLink(fields, "meshSlot", meshSlot);
    activeClickOnAwake = fields.value("activeClickOnAwake", activeClickOnAwake);
}
