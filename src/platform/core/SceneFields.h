#pragma once
// Reading the "fields" of a component in a scene or template file. A missing key keeps the
// current value. An integer field takes only a JSON integer that the type can hold: a float such
// as 1e10 or an integer out of range is refused with SceneError naming the field, never
// converted blindly.

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/SceneManager.h"

namespace platform {

template <typename T, typename Json = nlohmann::json>
T readSceneField(const Json& fields, const std::string& key, T current) {
    const auto it = fields.find(key);
    if (it == fields.end()) return current;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        bool fits = false;
        if (it->is_number_unsigned())
            fits = std::in_range<T>(it->template get<uint64_t>());
        else if (it->is_number_integer())
            fits = std::in_range<T>(it->template get<int64_t>());
        if (!fits) throw SceneError("field \"" + key + "\" needs an integer in range, not " + it->dump());
        return it->template get<T>();
    } else {
        return it->template get<T>();
    }
}

}  // namespace platform
