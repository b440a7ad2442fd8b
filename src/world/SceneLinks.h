#pragma once
// Links between scene objects written in scene files: a field names another object by a path,
// relative to the component's own object ("mesh/slot"), or from a root when it starts with "/"
// ("/Town/camera"). Links are resolved when the component wakes, when every object loaded with it
// exists, and kept as weak references.

#include "platform/core/GameObject.h"

#include <nlohmann/json.hpp>

#include <string>

namespace world {

// The object the path names, seen from the object; null when there is none or the path is empty.
inline platform::GameObject* ResolveLink(const platform::GameObject& from, const std::string& path) {
    if (path.empty()) return nullptr;
    if (path.front() == '/') return platform::GameObject::Find(std::string_view(path).substr(1));
    return from.FindChild(path);
}

// The path of a link field, or the current one when the field is missing or not a text.
inline std::string ReadLink(const nlohmann::json& fields, const char* key, const std::string& current) {
    const auto it = fields.find(key);
    return it != fields.end() && it->is_string() ? it->get<std::string>() : current;
}

}  // namespace world
