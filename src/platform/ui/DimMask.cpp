/*
 * Draws a coloured layer with rectangular gaps and lets the pointer through those same gaps. Both
 * the mesh and the hit test take their rectangles from Holes, which works out the target
 * rectangles at each call, so what is seen and what is hit follow the same geometry.
 */
#include "platform/ui/DimMask.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform {

namespace {

// Borders count as inside, so a point exactly on a hole's edge is not hit by the layer.
bool inside(const Rect& r, Vector2 p) { return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax(); }

}  // namespace

void DimMask::ClearHoles() {
    holes_.clear();
    targets_.clear();
    SetVerticesDirty();
}

std::vector<Rect> DimMask::Holes() const {
    std::vector<Rect> holes = holes_;
    const Affine2D toLocal = transform().worldToLocal();
    for (const auto& target : targets_) {
        if (const RectTransform* rect = target.Get()) {
            const Rect world = rect->worldRect();
            const Vector2 low = toLocal.Apply({world.x, world.y, 0.0f}).xy();
            const Vector2 high = toLocal.Apply({world.xMax(), world.yMax(), 0.0f}).xy();
            // A mirrored layer swaps the converted corners, so the smaller coordinates become the
            // origin and the sizes are made positive.
            holes.push_back({std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(high.y - low.y)});
        }
    }
    return holes;
}

bool DimMask::Raycast(Vector2 world) const {
    if (!Graphic::Raycast(world)) {
        return false;
    }
    const Vector2 local = transform().InverseTransformPoint(Vector3(world)).xy();
    const auto holes = Holes();
    return std::none_of(holes.begin(), holes.end(), [local](const Rect& hole) { return inside(hole, local); });
}

void DimMask::PopulateMesh(UIMesh& mesh, const Rect& rect) {
    mesh.clear();
    // Cut the rectangle along every hole edge and fill the cells outside all holes.
    const auto holes = Holes();
    std::vector<float> xs{rect.x, rect.xMax()};
    std::vector<float> ys{rect.y, rect.yMax()};
    for (const Rect& hole : holes) {
        // Clamping keeps a hole that reaches past the layer from adding cells outside it; its edge
        // then falls on the border.
        for (const float x : {hole.x, hole.xMax()}) xs.push_back(std::clamp(x, rect.x, rect.xMax()));
        for (const float y : {hole.y, hole.yMax()}) ys.push_back(std::clamp(y, rect.y, rect.yMax()));
    }
    for (auto* edges : {&xs, &ys}) {
        // Sorting must come first, because unique drops only neighbouring duplicates. A layer from
        // 0 to 100 with a hole from 40 to 60 yields the edges 0, 40, 60, 100.
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    for (size_t row = 0; row + 1 < ys.size(); ++row) {
        for (size_t column = 0; column + 1 < xs.size(); ++column) {
            const Rect cell{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            const Vector2 centre{cell.x + cell.width * 0.5f, cell.y + cell.height * 0.5f};
            // Hole edges are also cell edges, so the centre decides for the whole cell. One hole
            // in the middle gives nine cells, of which eight are filled.
            if (std::none_of(holes.begin(), holes.end(), [centre](const Rect& hole) { return inside(hole, centre); })) {
                mesh.addRect(nullptr, cell, {0.0f, 0.0f}, {1.0f, 1.0f}, color());
            }
        }
    }
}

}  // namespace platform
