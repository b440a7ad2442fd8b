#pragma once

#include "platform/render/Geometry.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace platform {

// A named rectangle of a texture. The rectangle is in texture pixels (origin top-left, as the
// image is stored); the pivot is normalised within the rectangle from its bottom-left corner
// ((0.5, 0.5) is the centre); pixelsPerUnit says how many texture pixels make one world unit.
class Sprite {
public:
    Sprite(std::string name, std::shared_ptr<const Texture> texture, Rect textureRect,
           Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    // A sprite covering the whole texture.
    static std::shared_ptr<Sprite> wholeTexture(std::string name, std::shared_ptr<const Texture> texture,
                                                float pixelsPerUnit = 100.0f);

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    const Rect& textureRect() const { return textureRect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    // Size in world units at scale 1.
    Vector2 worldSize() const { return worldSize_; }
    // Local bounds in world units relative to the pivot at scale 1.
    Rect localBounds() const;

private:
    std::string name_;
    std::shared_ptr<const Texture> texture_;
    Rect textureRect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    Vector2 worldSize_;  // worked out once: every draw of the sprite asks for it
};

}  // namespace platform
