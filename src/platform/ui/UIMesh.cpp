/*
 * Stores a graphic's quads and turns them into indexed triangle meshes for the renderer. The quads
 * can be changed in place by tint, transform and clip, or left in local space and placed while the
 * meshes are written, as placeRuns does. Neighbouring quads with the same texture share one run,
 * so quad order is kept and decides how many draws there are. Run meshes come from a buffer pool
 * when one is given, and a pooled buffer is reused only after its other holders have let go of it.
 */
#include "platform/ui/UIMesh.h"

#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

#include <algorithm>

namespace platform {

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

UIVertex lerpVertex(const UIVertex& a, const UIVertex& b, float t) {
    return {{lerp(a.position.x, b.position.x, t), lerp(a.position.y, b.position.y, t)},
            {lerp(a.color.r, b.color.r, t), lerp(a.color.g, b.color.g, t), lerp(a.color.b, b.color.b, t),
             lerp(a.color.a, b.color.a, t)},
            {lerp(a.uv.x, b.uv.x, t), lerp(a.uv.y, b.uv.y, t)}};
}

// Corners run top left, top right, bottom right, bottom left. The exact comparisons hold for quads
// from addRect, which writes the same value to both ends of an edge; rotated, mirrored or
// collapsed quads fail.
bool isAxisAligned(const UIQuad& q) {
    const auto& c = q.corners;
    return c[0].position.x == c[3].position.x && c[1].position.x == c[2].position.x &&
           c[0].position.y == c[1].position.y && c[2].position.y == c[3].position.y &&
           c[0].position.x < c[1].position.x && c[3].position.y < c[0].position.y;
}

Rect bounds(const UIQuad& q) {
    Vector2 low = q.corners[0].position, high = low;
    for (const UIVertex& v : q.corners) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace

// An area without width or height adds nothing, so callers cannot count on one quad per call.
// uvMin.y goes to the top edge, as v grows downwards while y grows upwards.
void UIMesh::addRect(const std::shared_ptr<const Texture>& texture, Rect area, Vector2 uvMin, Vector2 uvMax, Color color) {
    if (area.width <= 0.0f || area.height <= 0.0f) {
        return;
    }
    UIQuad quad;
    quad.texture = texture;
    quad.corners[0] = {{area.x, area.yMax()}, color, {uvMin.x, uvMin.y}};
    quad.corners[1] = {{area.xMax(), area.yMax()}, color, {uvMax.x, uvMin.y}};
    quad.corners[2] = {{area.xMax(), area.y}, color, {uvMax.x, uvMax.y}};
    quad.corners[3] = {{area.x, area.y}, color, {uvMin.x, uvMax.y}};
    quads_.push_back(quad);
}

void UIMesh::tint(Color factor) {
    for (UIQuad& quad : quads_) {
        for (UIVertex& v : quad.corners) {
            v.color = v.color * factor;
        }
    }
}

void UIMesh::transform(const Affine2D& localToWorld) {
    for (UIQuad& quad : quads_) {
        for (UIVertex& v : quad.corners) {
            v.position = localToWorld.Apply(Vector3(v.position)).xy();
        }
    }
}

// Needs quads and rectangle in the same space, so transform comes first when clipping local quads
// to a world rectangle.
void UIMesh::clip(const Rect& world) {
    std::vector<UIQuad> kept;
    kept.reserve(quads_.size());
    for (UIQuad quad : quads_) {
        if (!isAxisAligned(quad)) {
            // Triangles of a radial fill: kept whole or dropped by their bounds.
            if (bounds(quad).overlaps(world)) {
                kept.push_back(quad);
            }
            continue;
        }
        // Cut along x, then along y, interpolating along the bottom and top edges.
        const float x0 = quad.corners[0].position.x, x1 = quad.corners[1].position.x;
        const float y0 = quad.corners[3].position.y, y1 = quad.corners[0].position.y;
        const float left = std::max(x0, world.x), right = std::min(x1, world.xMax());
        const float bottom = std::max(y0, world.y), top = std::min(y1, world.yMax());
        if (left >= right || bottom >= top) {
            continue;
        }
        // Interpolates position, colour and uv for a point inside the quad. With x from 0 to 10
        // and the cut at 4, tx is 0.4, so u from 0 to 1 becomes 0.4 and the picture is cropped,
        // not squeezed.
        const auto at = [&](float x, float y) {
            const float tx = x1 > x0 ? (x - x0) / (x1 - x0) : 0.0f;
            const float ty = y1 > y0 ? (y - y0) / (y1 - y0) : 0.0f;
            const UIVertex lowEdge = lerpVertex(quad.corners[3], quad.corners[2], tx);
            const UIVertex highEdge = lerpVertex(quad.corners[0], quad.corners[1], tx);
            return lerpVertex(lowEdge, highEdge, ty);
        };
        UIQuad cut = quad;
        cut.corners[0] = at(left, top);
        cut.corners[1] = at(right, top);
        cut.corners[2] = at(right, bottom);
        cut.corners[3] = at(left, bottom);
        kept.push_back(cut);
    }
    quads_ = std::move(kept);
}

std::shared_ptr<MeshData> UIMesh::Buffers::Take() {
    // A handful per graphic: the runs drawn now, those of the frame before, and spares.
    constexpr std::size_t Spares = 8;
    // A count of one means only the pool holds the buffer. Taking it raises the count, so a second
    // Take while the first is held returns another.
    const auto free = [](const std::shared_ptr<MeshData>& buffer) { return buffer.use_count() == 1; };
    const auto it = std::find_if(buffers_.begin(), buffers_.end(), free);
    if (it != buffers_.end()) {
        return *it;
    }
    if (buffers_.size() >= Spares) {
        std::erase_if(buffers_, free);
    }
    return buffers_.emplace_back(std::make_shared<MeshData>());
}

template <typename Map>
void UIMesh::mappedRuns(Map map, Buffers* buffers, std::vector<Run>& found) const {
    constexpr int32_t Corners[6] = {0, 1, 2, 0, 2, 3};
    // Clearing first drops the old runs' hold on their buffers, so Take can hand those out again
    // if nobody else holds them.
    found.clear();
    size_t start = 0;
    while (start < quads_.size()) {
        size_t end = start;
        while (end < quads_.size() && quads_[end].texture == quads_[start].texture) ++end;
        const size_t count = end - start;
        auto data = buffers ? buffers->Take() : std::make_shared<MeshData>();
        // Two triangles a quad. A reused buffer of as many quads already holds these indices.
        if (data->indices.size() != count * 6) {
            data->indices.resize(count * 6);
            for (size_t q = 0; q < count; ++q)
                for (size_t k = 0; k < 6; ++k) data->indices[q * 6 + k] = static_cast<int32_t>(q * 4) + Corners[k];
        }
        data->vertices.resize(count * 4);
        MeshVertex* out = data->vertices.data();
        for (size_t q = start; q < end; ++q)
            for (const UIVertex& v : quads_[q].corners) *out++ = map(v);
        const Rect bounds = MeshDraw::BoundsOf(*data);  // once here rather than each frame it is drawn
        found.push_back({quads_[start].texture, std::move(data), {}, {}, bounds});
        start = end;
    }
}

std::vector<UIMesh::Run> UIMesh::runs(Buffers* buffers) const {
    std::vector<Run> found;
    mappedRuns([](const UIVertex& v) { return MeshVertex{v.position, v.color, v.uv}; }, buffers, found);
    return found;
}

// Leaves quads_ untouched, so the same local mesh can be placed again after a move or a colour
// change without being rebuilt.
void UIMesh::placeRuns(const Affine2D& localToWorld, Color factor, Buffers& buffers, std::vector<Run>& into) const {
    const Affine2D& m = localToWorld;  // the plane part of Affine2D::Apply
    mappedRuns(
        [&](const UIVertex& v) {
            const Vector2 p = v.position;
            return MeshVertex{{m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty}, v.color * factor, v.uv};
        },
        &buffers, into);
}

// begin and end are quad indices with end excluded, and runs must come from this mesh with its
// quads still in the same order and number. With runs of 3 and 5 quads and the range 2 to 5, the
// first run recolours its quad 2 and the second its quads 0 and 1.
void UIMesh::recolorRuns(std::size_t begin, std::size_t end, Color factor, Buffers& buffers, std::vector<Run>& runs) const {
    std::size_t first = 0;  // the run's first quad
    for (Run& run : runs) {
        const std::size_t count = run.mesh->vertices.size() / 4;
        const std::size_t from = std::max(begin, first), to = std::min(end, first + count);
        if (from < to) {
            // The frame before may still draw the run's buffer: the new colours go into a copy.
            std::shared_ptr<MeshData> data = buffers.Take();
            *data = *run.mesh;
            for (std::size_t q = from; q < to; ++q)
                for (std::size_t c = 0; c < 4; ++c) data->vertices[(q - first) * 4 + c].color = quads_[q].corners[c].color * factor;
            // Only colours differ in the copy, so the run's bounds remain right.
            run.mesh = std::move(data);
        }
        first += count;
    }
}

// Passes no pool, so each call builds new meshes, and applies no transform: positions must already
// be where the renderer expects them.
void UIMesh::submit(Renderer& renderer, const DrawSorting& sorting, const DrawStyle& style) const {
    for (Run& run : runs()) {
        run.sorting = sorting;
        run.style = style;
        renderer.draw(run);
    }
}

}  // namespace platform
