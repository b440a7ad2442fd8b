/*
 * Add queues lines, and Submit turns the whole queue into one mesh of quads, hands it to the
 * renderer and empties the queue. Until then bounds() covers the waiting lines.
 */
#include "world/camera/DebugLines.h"

#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

using platform::Vector2;

void DebugLines::Add(Vector2 from, Vector2 to, platform::Color color, float width) {
    if (lines_.size() >= kMaxLines) return;
    // One NaN or infinite end would spoil the box and the mesh shared by all waiting lines.
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return;
    lines_.push_back({from, to, color, std::max(width, 0.0f)});
}

platform::Rect DebugLines::bounds() const {
    if (lines_.empty()) return {};
    float left = lines_.front().from.x, right = left, bottom = lines_.front().from.y, top = bottom;
    for (const Line& line : lines_) {
        for (const Vector2 p : {line.from, line.to}) {
            // Pads by the full width, twice what the band needs on each side, so the box holds the
            // drawn corners.
            left = std::min(left, p.x - line.width);
            right = std::max(right, p.x + line.width);
            bottom = std::min(bottom, p.y - line.width);
            top = std::max(top, p.y + line.width);
        }
    }
    return {left, bottom, right - left, top - bottom};
}

void DebugLines::Submit(platform::Renderer& renderer, const platform::DrawSorting& sorting) {
    if (lines_.empty()) return;
    // Must run before the queue is cleared, because bounds() reads it.
    SetDrawnBounds(bounds());
    auto mesh = std::make_shared<platform::MeshData>();
    for (const Line& line : lines_) {
        const Vector2 along = line.to - line.from;
        const float length = along.Length();
        // A line without length has no direction, and dividing by its length would fail.
        if (length <= 0.0f) continue;
        // Half the width to either side of the line.
        const Vector2 side{-along.y / length * line.width * 0.5f, along.x / length * line.width * 0.5f};
        const auto base = static_cast<int32_t>(mesh->vertices.size());
        for (const Vector2 corner : {line.from + side, line.to + side, line.to - side, line.from - side})
            mesh->vertices.push_back({corner, line.color, {}});
        // Two triangles per quad, offset by the vertices already in the mesh.
        for (const int32_t i : {0, 1, 2, 0, 2, 3}) mesh->indices.push_back(base + i);
    }
    lines_.clear();
    if (mesh->vertices.empty()) return;
    renderer.draw(platform::MeshDraw{nullptr, std::move(mesh), sorting, ResolveStyle()});
}
