/*
 * Reads optional values from a component's JSON fields, falling back to the value passed in, so
 * defaults stay with the component.
 */
#pragma once

#include "platform/core/SceneFields.h"
#include "platform/render/Geometry.h"

#include <nlohmann/json.hpp>

#include <string>

namespace platform {

// Scene-file field helpers of the render components: a missing key keeps the current value.
inline Color readColorField(const nlohmann::json& fields, const std::string& key, Color current) {
    if (!fields.contains(key)) {
        return current;
    }
    // A key that is present but null does not count as missing: at(0) throws on it.
    const auto& c = fields.at(key);
    // Alpha may be left out: [1, 0, 0] reads as opaque red.
    return {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), c.size() > 3 ? c.at(3).get<float>() : 1.0f};
}

inline Vector2 readVector2Field(const nlohmann::json& fields, const std::string& key, Vector2 current) {
    if (!fields.contains(key)) {
        return current;
    }
    const auto& v = fields.at(key);
    return {v.at(0).get<float>(), v.at(1).get<float>()};
}

// T is deduced from current, so the argument's type decides the type of the result.
template <typename T>
T readField(const nlohmann::json& fields, const std::string& key, T current) {
    return readSceneField(fields, key, current);
}

}  // namespace platform
