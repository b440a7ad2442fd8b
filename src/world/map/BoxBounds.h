#pragma once
// An axis-aligned box on a map object, in the object's local units around its position plus an
// offset: the extent of a scrolling tile, a level button, or a camera's bound. The map reads
// only its world bounds.

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace InfinityLevel {

struct Bounds {
    platform::Vector3 center;
    platform::Vector3 size;

    platform::Vector3 min() const { return center - size * 0.5f; }
    platform::Vector3 max() const { return center + size * 0.5f; }
};

class BoxBounds : public platform::Component {
public:
    platform::Vector2 size{1.0f, 1.0f};
    platform::Vector2 offset;

    // World bounds: the box scaled by the object's world scale (rotation is not used on maps).
    Bounds bounds() const;

    // Fields: "size" ([w, h]), "offset" ([x, y]). A size below zero counts as zero.
    void ReadFields(const nlohmann::json& fields) override;
};

}  // namespace InfinityLevel
