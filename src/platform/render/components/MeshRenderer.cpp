#include "platform/render/components/MeshRenderer.h"

#include "platform/render/Renderer.h"

#include <algorithm>
#include <optional>

namespace platform {

// Where the object's world placement puts a quad.
struct MeshRenderer::Placement {
    const Affine2D& world;
    Vector3 scale;
    float rotation;
    Color color;

    explicit Placement(const MeshRenderer& renderer)
        : world(renderer.transform().localToWorld()),
          scale(renderer.transform().lossyScale()),
          rotation(renderer.transform().rotation()),
          color(renderer.color()) {}

    void Place(const MeshQuad& quad, SpriteDraw& draw) const {
        draw.sprite = quad.sprite;
        draw.position = world.Apply(Vector3(quad.localPosition));
        draw.scale = {quad.scale.x * scale.x, quad.scale.y * scale.y};
        draw.rotation = rotation + quad.rotation;
        draw.color = color * quad.color;
    }
};

namespace {

void Enclose(std::optional<Rect>& box, const Rect& r) {
    if (!box) {
        box = r;
        return;
    }
    const float x = std::min(box->x, r.x), y = std::min(box->y, r.y);
    box = Rect{x, y, std::max(box->xMax(), r.xMax()) - x, std::max(box->yMax(), r.yMax()) - y};
}

}  // namespace

Rect MeshRenderer::bounds() const {
    const Placement placement(*this);
    SpriteDraw draw;
    std::optional<Rect> box;
    for (const MeshQuad& quad : quads_) {
        if (!quad.sprite) continue;
        placement.Place(quad, draw);
        Enclose(box, draw.worldRect());
    }
    return box.value_or(Rect{});
}

void MeshRenderer::Submit(Renderer& renderer, const DrawSorting& sorting) {
    const Placement placement(*this);
    // One draw is filled quad by quad: its sorting and style stay, the placement changes.
    SpriteDraw draw;
    draw.sorting = sorting;
    draw.style = ResolveStyle();
    std::optional<Rect> box;
    bool labelled = false;
    for (const MeshQuad& quad : quads_) {
        if (!quad.sprite) continue;
        placement.Place(quad, draw);
        Enclose(box, renderer.draw(draw));
        labelled = labelled || !quad.label.empty();
    }
    SetDrawnBounds(box.value_or(Rect{}));
    if (!labelled) return;
    // Labels go over the quads, in their order.
    for (const MeshQuad& quad : quads_) {
        if (!quad.sprite || quad.label.empty()) continue;
        placement.Place(quad, draw);
        TextDraw label;
        label.text = quad.label;
        label.font = renderer.fonts().getDefault(14);
        label.position = draw.position;
        label.color = {0.0f, 0.0f, 0.0f, draw.color.a};
        label.sorting = sorting;
        label.style = draw.style;
        renderer.draw(label);
    }
}

}  // namespace platform
