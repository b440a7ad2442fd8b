/*
 * Converts between a box in an object's local units and areas in world space. Fitting takes the
 * area a renderer covers and works back to a local size and offset, while the bounds go the other
 * way, from local corners to an axis-aligned world box. Both use the transform as it is at the
 * call, so a later move or scale is not followed until they are called again.
 */
#include "platform/physics2d/BoxCollider2D.h"

#include "platform/core/GameObject.h"
#include "platform/render/components/RendererComponent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A missing key, a non-array or an array of another length keeps the current value. A string
// element still makes the JSON library throw.
Vector2 ReadPair(const nlohmann::json& fields, const char* key, Vector2 current) {
    const auto it = fields.find(key);
    if (it == fields.end() || !it->is_array() || it->size() != 2) return current;
    return {it->at(0).get<float>(), it->at(1).get<float>()};
}

}  // namespace

void BoxCollider2D::FitToRenderer() {
    const auto* renderer = GetComponent<RendererComponent>();
    if (!renderer) return;
    const Rect area = renderer->bounds();
    if (area.width <= 0.0f || area.height <= 0.0f) return;
    // The renderer's world area back in local units, around the object's position.
    const Vector3 scale = transform().lossyScale();
    // A nearly flat axis divides by 1 to avoid a huge size. The sign is dropped: width 4 at scale
    // -2 gives size 2.
    const float sx = std::fabs(scale.x) > 1e-6f ? std::fabs(scale.x) : 1.0f;
    const float sy = std::fabs(scale.y) > 1e-6f ? std::fabs(scale.y) : 1.0f;
    size = {area.width / sx, area.height / sy};
    const Vector3 centre = transform().InverseTransformPoint({area.x + area.width * 0.5f, area.y + area.height * 0.5f, 0.0f});
    offset = centre.xy();
}

Bounds BoxCollider2D::bounds() const {
    const Affine2D toWorld = transform().localToWorld();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Vector3 corners[4] = {{offset.x - hx, offset.y - hy, 0.0f},
                                {offset.x + hx, offset.y - hy, 0.0f},
                                {offset.x - hx, offset.y + hy, 0.0f},
                                {offset.x + hx, offset.y + hy, 0.0f}};
    // Starting from a real corner, not from zero, keeps the world origin out of a box that lies
    // away from it.
    Vector3 lo = toWorld.Apply(corners[0]), hi = lo;
    for (const Vector3& corner : corners) {
        const Vector3 p = toWorld.Apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), p.z};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), p.z};
    }
    return Bounds::FromMinMax(lo, hi);
}

void BoxCollider2D::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    size = ReadPair(fields, "size", size);
    offset = ReadPair(fields, "offset", offset);
    isTrigger = fields.value("isTrigger", isTrigger);
    order = fields.value("order", order);
}

}  // namespace platform
