#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/render/components/RolesByType.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform& Graphic::rectTransform() const {
    return RectOf(*gameObject());
}

namespace {

bool IsModifier(const Component& component) {
    return dynamic_cast<const MeshModifier*>(&component) != nullptr;
}

}  // namespace

UIMesh Graphic::BuildMesh() {
    UIMesh mesh;
    PopulateMesh(mesh, rectTransform().rect());
    // Modifiers that one adds are left to the next build.
    const auto& components = gameObject()->components();
    for (std::size_t i = 0, count = components.size(); i < count; ++i) {
        Component* component = components[i].get();
        if (component && RolesByType<bool, IsModifier>(*component) && component->enabled() && !component->IsDestroyed()) {
            static_cast<MeshModifier*>(component)->ModifyMesh(mesh);
        }
    }
    return mesh;
}

bool Graphic::Raycast(Vector2 world) const {
    return rectTransform().ContainsWorldPoint(world);
}

void Graphic::ReadFields(const nlohmann::json& fields) {
    color_ = readColorField(fields, "color", color_);
    raycastTarget_ = readField(fields, "raycastTarget", raycastTarget_);
    material_ = readField(fields, "material", material_);
}

}  // namespace platform
