/*
 * Turns the state of a sprite component into a SpriteDraw and submits it. MakeDraw gathers sprite,
 * transform and flags for both bounds() and Submit, so the two work from the same values. A sprite
 * name read from the fields waits until Awake looks it up.
 */
#include "platform/render/components/SpriteRenderer.h"

#include "platform/render/Renderer.h"
#include "platform/render/ScrolledSprite.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/render/components/RenderSystem.h"

namespace platform {

void SpriteRenderer::ReadFields(const nlohmann::json& fields) {
    RendererComponent::ReadFields(fields);
    pendingSpriteName_ = readField<std::string>(fields, "sprite", pendingSpriteName_);
    flipX_ = readField(fields, "flipX", flipX_);
    flipY_ = readField(fields, "flipY", flipY_);
    // Any text other than "Tiled" selects Simple; an absent field keeps the mode.
    if (fields.contains("drawMode")) {
        drawMode_ = fields.at("drawMode").get<std::string>() == "Tiled" ? SpriteDrawMode::Tiled : SpriteDrawMode::Simple;
    }
    size_ = readVector2Field(fields, "size", size_);
}

void SpriteRenderer::Awake() {
    if (pendingSpriteName_.empty()) {
        return;
    }
    if (RenderSystem* system = RenderSystem::Of(engine())) {
        sprite_ = system->FindSprite(pendingSpriteName_);
    }
    pendingSpriteName_.clear();
}

SpriteDraw SpriteRenderer::MakeDraw() const {
    SpriteDraw draw;
    draw.sprite = sprite_;
    const Transform& t = transform();
    draw.position = t.position();
    const Vector3 scale = t.lossyScale();
    draw.scale = {scale.x, scale.y};
    draw.rotation = t.rotation();
    draw.color = color();
    draw.flipX = flipX_;
    draw.flipY = flipY_;
    draw.drawMode = drawMode_;
    draw.size = size_;
    return draw;
}

Rect SpriteRenderer::bounds() const {
    return MakeDraw().worldRect();
}

void SpriteRenderer::Submit(Renderer& renderer, const DrawSorting& sorting) {
    if (!sprite_) {
        // Records an empty area, so this frame has an answer even though nothing is drawn.
        SetDrawnBounds({});
        return;
    }
    SpriteDraw draw = MakeDraw();
    draw.sorting = sorting;
    draw.style = ResolveStyle();
    // A texture offset scrolls the picture in Simple mode; tiled sprites ignore it. This path
    // leaves the drawn bounds unset.
    if (draw.style.material && !(draw.style.material->textureOffset() == Vector2{}) && drawMode_ == SpriteDrawMode::Simple) {
        renderer.draw(ScrolledSprite(draw, draw.style.material->textureOffset()));
        return;
    }
    SetDrawnBounds(renderer.draw(draw));
}

}  // namespace platform
