#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/tween/ColorTweens.h"
#include "platform/tween/EngineTweens.h"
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

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    TweenManager& tweens = tweenManagerOf(engine());
    tweens.killTarget(&tint_);
    if (!useAlpha) target.a = tint_.a;
    if (duration <= 0.0f) {
        tint_ = target;
        return;
    }
    auto fade = tweens.to<ColorChannels>([this] { return ColorChannels{tint_.r, tint_.g, tint_.b, tint_.a}; },
                                         [this](const ColorChannels& c) { tint_ = {c.r, c.g, c.b, c.a}; },
                                         ColorChannels{target.r, target.g, target.b, target.a}, duration);
    fade->setEase(Ease::Linear).setIgnoreTimeScale(ignoreTimeScale).setTarget(&tint_, aliveWhile(*this));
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
