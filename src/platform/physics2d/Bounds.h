#pragma once

#include "platform/core/Vector.h"

#include <algorithm>

namespace platform {

// An axis-aligned box given by its centre and half size (extents), in world units.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    // Whether the point lies in the box's x-y area (a ray along z through it hits the box).
    bool Contains2D(Vector2 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y;
    }
    // The smallest box holding both corners.
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) {
        const Vector3 center = (lo + hi) * 0.5f;
        return {center, hi - center};
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace platform
