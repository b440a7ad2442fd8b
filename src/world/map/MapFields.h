#pragma once
// Scene references of the map's components. A scene file cannot point at another object, so
// the map names them by path from the map's root object ("Cameras/Foreground"), resolved
// when the components wake; references are kept weak, as a reload may replace the objects.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"

namespace InfinityLevel {

// The top ancestor of the object: the map's root.
inline platform::GameObject* mapRoot(const platform::GameObject& object) {
    auto* root = const_cast<platform::GameObject*>(&object);
    while (root->parent()) root = root->parent();
    return root;
}

// The component of that type on the object at the path below the map's root (the root itself
// for an empty path); null when either is missing.
template <typename T>
T* findMapComponent(const platform::GameObject& from, std::string_view path) {
    platform::GameObject* root = mapRoot(from);
    platform::GameObject* object = path.empty() ? root : root->FindChild(path);
    return object ? object->GetComponent<T>() : nullptr;
}

// A text field, or the current value when it is missing or not text.
inline std::string readPathField(const nlohmann::json& fields, const std::string& key, std::string current) {
    const auto it = fields.find(key);
    return it != fields.end() && it->is_string() ? it->get<std::string>() : current;
}

// A list of texts; entries that are not text are skipped.
inline std::vector<std::string> readPathListField(const nlohmann::json& fields, const std::string& key) {
    std::vector<std::string> paths;
    const auto it = fields.find(key);
    if (it == fields.end() || !it->is_array()) return paths;
    for (const auto& entry : *it)
        if (entry.is_string()) paths.push_back(entry.get<std::string>());
    return paths;
}

}  // namespace InfinityLevel
