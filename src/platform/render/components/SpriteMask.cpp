/*
 * Supplies the world rectangle that masked renderers are clipped to. For() picks the mask for an
 * object, and area() works out its rectangle from the mask's position at the time of the call.
 * ReadFields keeps the sprite's name, and Awake trades it for the sprite.
 */
#include "platform/render/components/SpriteMask.h"

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/render/components/RenderSystem.h"

namespace platform {

Rect SpriteMask::area() const {
    // Both sides must be above zero for the local area to count. At position (2, 3), {-1, -1, 4,
    // 4} gives {1, 2, 4, 4}.
    if (localArea_.width > 0.0f && localArea_.height > 0.0f) {
        const Vector3 at = transform().position();
        return {at.x + localArea_.x, at.y + localArea_.y, localArea_.width, localArea_.height};
    }
    SpriteDraw draw;
    draw.sprite = sprite_;
    draw.position = transform().position();
    const Vector3 scale = transform().lossyScale();
    draw.scale = {scale.x, scale.y};
    return draw.worldRect();
}

const SpriteMask* SpriteMask::For(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const auto* mask = o->GetComponent<SpriteMask>(); mask && mask->isActiveAndEnabled()) return mask;
    const SpriteMask* found = nullptr;
    object.engine().scenes().ForEachObject([&found](GameObject& candidate) {
        // The walk cannot stop early, so this test keeps later masks from replacing the first.
        if (found || !candidate.activeInHierarchy() || candidate.IsDestroyed()) return;
        if (const auto* mask = candidate.GetComponent<SpriteMask>(); mask && mask->enabled()) found = mask;
    });
    return found;
}

void SpriteMask::ReadFields(const nlohmann::json& fields) {
    pendingSpriteName_ = readField<std::string>(fields, "sprite", pendingSpriteName_);
}

void SpriteMask::Awake() {
    if (pendingSpriteName_.empty()) return;
    if (RenderSystem* system = RenderSystem::Of(engine())) sprite_ = system->FindSprite(pendingSpriteName_);
    pendingSpriteName_.clear();
}

}  // namespace platform
