#pragma once
// A scene object: a name, an active flag, a transform, components and child objects.
// Objects are owned by their parent (roots by their scene) through shared pointers; code
// outside the hierarchy keeps raw pointers checked through ObjectRef, or ObjectRefs.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

class Scene;

class GameObject : public Object {
public:
    // Creates an active object: a child of the parent, or a root of the active scene of the
    // current engine (Engine::Current()).
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // Finds an active object anywhere in the loaded scenes: "Name" searches every object depth
    // first, "A/B/C" walks from a root named A down through children.
    static GameObject* Find(std::string_view nameOrPath);
    // Keeps the object's whole root tree alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    // Only the engine makes objects (through Create and scene loading).
    class ConstructionKey {
        friend class GameObject;
        friend class SceneManager;
        ConstructionKey() = default;
    };
    GameObject(Engine& engine, std::string name, ConstructionKey);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Engine& engine() const { return engine_; }
    Scene* scene() const;

    // Object layer 0..31 (named by the render module's layer table); cameras and raycasts test it.
    int32_t layer() const { return layer_; }
    void SetLayer(int32_t layer) { layer_ = layer < 0 || layer > 31 ? 0 : layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Hierarchy. SetParent(nullptr) makes the object a root of its scene.
    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject* GetChild(std::size_t index) const;
    // Finds a direct child by name, or a descendant by path "B/C"; inactive ones too.
    GameObject* FindChild(std::string_view path) const;
    std::size_t siblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    bool IsChildOf(const GameObject* ancestor) const;  // true for the object itself too

    // Components. A destroyed component stays findable until it is torn down at the end of the phase.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    // Adds a component of a registered type; null when the type is unknown.
    Component* AddComponent(const std::string& typeName);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Every component of the type on the object and its descendants, depth first; inactive
    // objects only with includeInactive.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

protected:
    Engine* owningEngine() const override { return &engine_; }
    void MarkDestroyed() override;

private:
    friend class Engine;
    friend class Component;
    friend class SceneManager;

    Component* Attach(std::shared_ptr<Component> component);
    // Recomputes activeInHierarchy down the tree; with notify, runs the callbacks of the change.
    void UpdateActiveInHierarchy(bool notify = true);
    void WakeTree();  // wakes the active objects of a tree activated without notifying
    std::vector<std::shared_ptr<GameObject>>& Siblings() const;  // the parent's children or the scene's roots
    void Detach();  // leaves the parent or the scene's roots
    void RemoveComponent(Component& component);
    void TearDown(bool detach);
    // Tells the scene's change count that objects or components came, went or moved.
    void StructureChanged();

    Engine& engine_;
    std::string name_;
    bool activeSelf_ = true;
    int32_t layer_ = 0;
    bool activeInHierarchy_ = false;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    bool tornDown_ = false;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(Component::Create<T>(std::forward<Args>(args)...)));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    return found;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* own = GetComponent<T>()) return own;
    for (const auto& child : children_)
        if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    std::vector<const GameObject*> pending{this};  // a stack: deep trees need no deep recursion
    while (!pending.empty()) {
        const GameObject* object = pending.back();
        pending.pop_back();
        if (!includeInactive && !object->activeInHierarchy_) continue;
        for (const auto& c : object->components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        for (auto it = object->children_.rbegin(); it != object->children_.rend(); ++it) pending.push_back(it->get());
    }
    return found;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* found = o->GetComponent<T>()) return found;
    return nullptr;
}

}  // namespace platform

template <typename T>
T* platform::Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
