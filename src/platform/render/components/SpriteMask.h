#pragma once

#include "platform/core/Component.h"
#include "platform/render/Geometry.h"
#include "platform/render/Sprite.h"

#include <memory>
#include <string>

namespace platform {

// A stencil mask: renderers set to show inside a mask draw only within the area of its sprite
// (its unrotated world rectangle), or within a rectangle given in place of a sprite. The mask
// itself draws nothing.
class SpriteMask : public Component {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    // A clip rectangle relative to the object's position, unscaled, used instead of the sprite
    // (a board's cells, say); an empty one goes back to the sprite.
    void SetLocalArea(Rect area) { localArea_ = area; }

    Rect area() const;

    // The mask a renderer on the object is clipped to: the nearest active one on the object or
    // its parents, else the first active one of the loaded scenes; null when there is none.
    static const SpriteMask* For(const GameObject& object);

    // Fields: "sprite" (name, looked up through the render system).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    std::shared_ptr<const Sprite> sprite_;
    std::string pendingSpriteName_;
    Rect localArea_;
};

}  // namespace platform
