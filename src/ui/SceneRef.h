#pragma once
// Object references in the toolkit's scene fields: a path below the component's own object
// ("Label", "Frame/Icon"), "." for the object itself, or "/Root/Child" from a scene root.

#include <string>

namespace platform {
class Component;
class GameObject;
}  // namespace platform

// The object the path names; null for an empty path or one that names nothing.
platform::GameObject* FindSceneObject(const platform::Component& from, const std::string& path);

// The first object of that name below the object, nearest first (inactive ones too); null when
// there is none. Parts of list rows are found this way, wherever the row's layout nests them.
platform::GameObject* FindDescendant(const platform::GameObject& root, const std::string& name);

// The component of the type on the object the path names; null when there is none.
template <typename T>
T* FindSceneComponent(const platform::Component& from, const std::string& path);

#include "platform/core/GameObject.h"

template <typename T>
T* FindSceneComponent(const platform::Component& from, const std::string& path) {
    platform::GameObject* object = FindSceneObject(from, path);
    return object ? object->GetComponent<T>() : nullptr;
}
