#pragma once

#include "platform/render/components/RendererComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// One quad of a mesh: a sprite placed in the object's local space, with its own colour and an
// optional label drawn over it.
struct MeshQuad {
    std::shared_ptr<const Sprite> sprite;
    Vector2 localPosition;
    Vector2 scale{1.0f, 1.0f};
    float rotation = 0.0f;  // degrees, on top of the object's
    Color color;
    std::string label;
};

// Draws a list of quads that another component of the object (a skeleton, a particle emitter)
// rebuilds as it runs; all quads share the renderer's sorting, material and mask, in list order.
class MeshRenderer : public RendererComponent {
public:
    std::vector<MeshQuad>& quads() { return quads_; }
    const std::vector<MeshQuad>& quads() const { return quads_; }

    Rect bounds() const override;
    void Submit(Renderer& renderer, const DrawSorting& sorting) override;

private:
    struct Placement;

    std::vector<MeshQuad> quads_;
};

}  // namespace platform
