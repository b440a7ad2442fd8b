#pragma once

#include "platform/render/components/RendererComponent.h"

#include <memory>
#include <string>

namespace platform {

// Draws a sprite at its object's world position, rotation and scale.
class SpriteRenderer : public RendererComponent {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    SpriteDrawMode drawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
    // Tiled mode: the world area (before the object's scale) filled with repeats of the sprite.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size) { size_ = size; }

    // The world area the sprite covers this frame (unrotated); empty without a sprite.
    Rect bounds() const override;

    // Fields: those of every renderer, plus "sprite" (name, looked up through the render
    // system, a placeholder when it has no such art), "flipX", "flipY", "drawMode" ("Simple" or
    // "Tiled") and "size" ([w, h]).
    void ReadFields(const nlohmann::json& fields) override;
    void Submit(Renderer& renderer, const DrawSorting& sorting) override;

protected:
    void Awake() override;

private:
    SpriteDraw MakeDraw() const;

    std::shared_ptr<const Sprite> sprite_;
    std::string pendingSpriteName_;  // named by the scene, resolved at Awake
    bool flipX_ = false;
    bool flipY_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace platform
