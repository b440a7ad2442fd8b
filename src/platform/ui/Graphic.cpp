#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform& Graphic::rectTransform() const {
    return RectOf(*gameObject());
}

UIMesh Graphic::BuildMesh() {
    UIMesh mesh;
    PopulateMesh(mesh, rectTransform().rect());
    for (MeshModifier* modifier : gameObject()->GetComponents<MeshModifier>()) {
        if (modifier->enabled() && !modifier->IsDestroyed()) {
            modifier->ModifyMesh(mesh);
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
