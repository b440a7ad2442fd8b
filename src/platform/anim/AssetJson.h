#pragma once
// Checked reading of the animation assets' JSON: lists with a cap, finite numbers in a range.

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorController.h"

namespace platform::assetjson {

// The list under the key (empty when absent); throws when it is no list or longer than cap.
inline const nlohmann::json& List(const nlohmann::json& object, const char* key, std::size_t cap) {
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = object.find(key);
    if (it == object.end()) return empty;
    if (!it->is_array()) throw AnimationAssetError(std::string("\"") + key + "\" is not a list");
    if (it->size() > cap) throw AnimationAssetError(std::string("too many entries in \"") + key + "\"");
    return *it;
}

inline float Number(const nlohmann::json& value, const char* what, float min = -1e6f, float max = 1e6f) {
    if (!value.is_number()) throw AnimationAssetError(std::string(what) + " is not a number");
    const double v = value.get<double>();
    if (!std::isfinite(v) || v < min || v > max) throw AnimationAssetError(std::string(what) + " is out of range");
    return static_cast<float>(v);
}

}  // namespace platform::assetjson
