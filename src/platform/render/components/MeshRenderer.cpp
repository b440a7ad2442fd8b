/*
 * Gathers the quads and the object's transform into one batch, then draws that batch followed by a
 * text label for each quad that has one. Bounds queries and drawing share Batch(), so both use the
 * same placement.
 */
#include "platform/render/components/MeshRenderer.h"

#include "platform/render/Renderer.h"

namespace platform {

// Sorting and style stay unset here; Submit fills them in, and bounds() does not set them.
SpriteBatch MeshRenderer::Batch() const {
    SpriteBatch batch;
    batch.quads = quads_;
    batch.world = transform().localToWorld();
    const Vector3 scale = transform().lossyScale();
    batch.scale = {scale.x, scale.y};
    batch.rotation = transform().rotation();
    batch.color = color();
    return batch;
}

Rect MeshRenderer::bounds() const {
    return Batch().worldRect();
}

void MeshRenderer::Submit(Renderer& renderer, const DrawSorting& sorting) {
    SpriteBatch batch = Batch();
    batch.sorting = sorting;
    batch.style = ResolveStyle();
    SetDrawnBounds(renderer.draw(batch));
    // Labels go over the quads, in their order.
    for (const MeshQuad& quad : quads_) {
        if (!quad.sprite || quad.label.empty()) continue;
        const SpriteBatch::Placed placed = batch.place(quad);
        TextDraw label;
        label.text = quad.label;
        label.font = renderer.fonts().getDefault(14);
        label.position = placed.position;
        // Black text takes the placed quad's alpha, so a label fades with its quad.
        label.color = {0.0f, 0.0f, 0.0f, placed.color.a};
        label.sorting = sorting;
        label.style = batch.style;
        renderer.draw(label);
    }
}

}  // namespace platform
