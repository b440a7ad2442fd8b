/*
 * Turns a box given in local units into world bounds and reads that box from the object's fields.
 */
#include "world/map/BoxBounds.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/render/components/FieldReaders.h"

namespace InfinityLevel {

Bounds BoxBounds::bounds() const {
    const platform::Vector3 scale = transform().lossyScale();
    const platform::Vector3 centre = transform().position() + platform::Vector3(offset.x * scale.x, offset.y * scale.y, 0.0f);
    // The absolute value keeps min from passing max on a mirrored object: width 2 at scale -3
    // gives 6, while the offset above keeps its sign and flips.
    return {centre, {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), 0.0f}};
}

void BoxBounds::ReadFields(const nlohmann::json& fields) {
    size = platform::readVector2Field(fields, "size", size);
    offset = platform::readVector2Field(fields, "offset", offset);
    size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
}

}  // namespace InfinityLevel
