#include "ui/SceneRef.h"

platform::GameObject* FindSceneObject(const platform::Component& from, const std::string& path) {
    platform::GameObject* own = from.gameObject();
    if (path.empty() || !own) return nullptr;
    if (path == ".") return own;
    if (path.front() == '/') return platform::GameObject::Find(path.substr(1));
    return own->FindChild(path);
}
