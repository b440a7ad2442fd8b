/*
 * Resolves scene references, either by a path relative to a component's object or by searching the
 * tree below an object for a name.
 */
#include "ui/SceneRef.h"

#include <deque>

platform::GameObject* FindSceneObject(const platform::Component& from, const std::string& path) {
    platform::GameObject* own = from.gameObject();
    if (path.empty() || !own) return nullptr;
    if (path == ".") return own;
    // The slash only marks the path as absolute and is cut off: "/Root/Child" is looked up as
    // "Root/Child".
    if (path.front() == '/') return platform::GameObject::Find(path.substr(1));
    return own->FindChild(path);
}

platform::GameObject* FindDescendant(const platform::GameObject& root, const std::string& name) {
    // Taking objects from the front and adding children at the back searches level by level. The
    // root's own name is not compared.
    std::deque<const platform::GameObject*> open{&root};
    while (!open.empty()) {
        const platform::GameObject* object = open.front();
        open.pop_front();
        for (std::size_t i = 0; i < object->childCount(); ++i) {
            platform::GameObject* child = object->GetChild(i);
            if (child->name() == name) return child;
            open.push_back(child);
        }
    }
    return nullptr;
}
