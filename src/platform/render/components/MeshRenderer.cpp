#include "platform/render/components/MeshRenderer.h"

#include "platform/render/Renderer.h"

#include <algorithm>

namespace platform {

std::vector<SpriteDraw> MeshRenderer::MakeDraws() const {
    std::vector<SpriteDraw> draws;
    const Transform& t = transform();
    const Affine2D& world = t.localToWorld();
    const Vector3 objectScale = t.lossyScale();
    const float objectRotation = t.rotation();
    for (const MeshQuad& quad : quads_) {
        if (!quad.sprite) continue;
        SpriteDraw draw;
        draw.sprite = quad.sprite;
        draw.position = world.Apply(Vector3(quad.localPosition));
        draw.scale = {quad.scale.x * objectScale.x, quad.scale.y * objectScale.y};
        draw.rotation = objectRotation + quad.rotation;
        draw.color = color() * quad.color;
        draws.push_back(draw);
    }
    return draws;
}

Rect MeshRenderer::bounds() const { return BoundsOf(MakeDraws()); }

Rect MeshRenderer::BoundsOf(const std::vector<SpriteDraw>& draws) {
    if (draws.empty()) return {};
    Rect box = draws.front().worldRect();
    for (const auto& draw : draws) {
        const Rect r = draw.worldRect();
        const float x = std::min(box.x, r.x), y = std::min(box.y, r.y);
        box = {x, y, std::max(box.xMax(), r.xMax()) - x, std::max(box.yMax(), r.yMax()) - y};
    }
    return box;
}

void MeshRenderer::Submit(Renderer& renderer, const DrawSorting& sorting) {
    const DrawStyle style = ResolveStyle();
    const auto draws = MakeDraws();
    SetDrawnBounds(BoundsOf(draws));
    for (std::size_t i = 0; i < draws.size(); ++i) {
        SpriteDraw draw = draws[i];
        draw.sorting = sorting;
        draw.style = style;
        renderer.draw(draw);
    }
    // Labels go over the quads, in their order.
    std::size_t drawn = 0;
    for (const MeshQuad& quad : quads_) {
        if (!quad.sprite) continue;
        const SpriteDraw& under = draws[drawn++];
        if (quad.label.empty()) continue;
        TextDraw label;
        label.text = quad.label;
        label.font = renderer.fonts().getDefault(14);
        label.position = under.position;
        label.color = {0.0f, 0.0f, 0.0f, under.color.a};
        label.sorting = sorting;
        label.style = style;
        renderer.draw(label);
    }
}

}  // namespace platform
