#pragma once

#include "platform/render/components/RendererComponent.h"

#include <vector>

namespace platform {

// Draws a list of quads that another component of the object (a skeleton, a particle emitter)
// rebuilds as it runs; all quads share the renderer's sorting, material and mask, in list order.
class MeshRenderer : public RendererComponent {
public:
    std::vector<MeshQuad>& quads() { return quads_; }
    const std::vector<MeshQuad>& quads() const { return quads_; }

    Rect bounds() const override;
    void Submit(Renderer& renderer, const DrawSorting& sorting) override;

private:
    // The quads placed where the object's world placement puts them.
    SpriteBatch Batch() const;

    std::vector<MeshQuad> quads_;
};

}  // namespace platform
