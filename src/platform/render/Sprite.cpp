/*
 * Checks a texture rectangle once at construction and turns it into world units, so the later
 * queries need no checks of their own. The sprite shares ownership of its texture, which therefore
 * lives at least as long as the sprite.
 */
#include "platform/render/Sprite.h"

#include "platform/render/RenderError.h"

namespace platform {

Sprite::Sprite(std::string name, std::shared_ptr<const Texture> texture, Rect textureRect, Vector2 pivot,
               float pixelsPerUnit)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      textureRect_(textureRect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit) {
    if (!texture_) {
        throw RenderError("sprite '" + name_ + "' has no texture");
    }
    // Written as a negated comparison so that NaN is refused along with zero and negatives; the
    // division below relies on it.
    if (!(pixelsPerUnit_ > 0.0f)) {
        throw RenderError("sprite '" + name_ + "' needs positive pixels per unit");
    }
    const bool inside = textureRect_.x >= 0 && textureRect_.y >= 0 && textureRect_.width > 0 &&
                        textureRect_.height > 0 && textureRect_.xMax() <= texture_->width() &&
                        textureRect_.yMax() <= texture_->height();
    if (!inside) {
        throw RenderError("sprite '" + name_ + "' lies outside its texture '" + texture_->name() + "'");
    }
    worldSize_ = {textureRect_.width / pixelsPerUnit_, textureRect_.height / pixelsPerUnit_};
}

std::shared_ptr<Sprite> Sprite::wholeTexture(std::string name, std::shared_ptr<const Texture> texture,
                                             float pixelsPerUnit) {
    if (!texture) {
        throw RenderError("sprite '" + name + "' has no texture");
    }
    // The size must be read before the texture pointer is moved into the new sprite.
    const Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return std::make_shared<Sprite>(std::move(name), std::move(texture), rect, Vector2{0.5f, 0.5f},
                                    pixelsPerUnit);
}

// A 200 by 100 pixel sprite at 100 pixels per unit with a centred pivot gives {-1, -0.5, 2, 1}.
Rect Sprite::localBounds() const {
    const Vector2 size = worldSize();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

}  // namespace platform
