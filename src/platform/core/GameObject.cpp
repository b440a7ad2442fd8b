/*
 * Builds and rearranges the object tree, keeping parent links, the owning child lists and the
 * cached active flag in step. Creation, SetActive and SetParent link the object first and then
 * call UpdateActiveInHierarchy, which derives the flag from the parent and runs the component
 * callbacks down the tree. Destruction has two stages: MarkDestroyed flags a subtree while its
 * lists stay intact, and TearDown later runs the teardown callbacks and releases ownership.
 * Component callbacks can change the tree, so the loops that run them walk copies of the lists.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name, ConstructionKey) : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Engine* engine = parent ? &parent->engine() : Engine::Current();
    if (!engine) throw std::logic_error("GameObject::Create without an engine");
    auto object = std::make_shared<GameObject>(*engine, std::move(name), ConstructionKey{});
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(object);
    } else {
        engine->scenes().AddRoot(object, engine->scenes().activeScene());
    }
    object->StructureChanged();
    object->UpdateActiveInHierarchy();
    // A child made under a destroyed parent is still linked and returned, so the caller gets a
    // non-null pointer to an object already passed to Destroy.
    if (parent && parent->IsDestroyed()) Destroy(object.get());
    return object.get();
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine* engine = Engine::Current();
    return engine ? engine->scenes().Find(nameOrPath) : nullptr;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (object) object->engine().scenes().DontDestroyOnLoad(object);
}

Scene* GameObject::scene() const {
    // Only roots carry scene_, so the climb must reach the top; a detached tree gives null.
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy();
}

// The flag needs a parent or scene, the object's own switch and an active parent. Switching off
// root A turns off its child B too, but B's activeSelf stays true, so switching A on again brings
// B back. A child whose own switch is off sees no change and returns early, leaving its subtree
// untouched.
void GameObject::UpdateActiveInHierarchy(bool notify) {
    if (IsDestroyed()) return;
    const bool attached = parent_ || scene_;
    const bool now = attached && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    StructureChanged();
    // The silent path only sets flags; WakeTree runs the wake callbacks afterwards.
    if (!notify) {
        for (const auto& child : children_) child->UpdateActiveInHierarchy(false);
        return;
    }
    // Callbacks may add or remove components and children: walk copies.
    const auto components = components_;
    for (const auto& component : components) {
        if (now) {
            component->RunAwakeAndEnable();
        } else {
            component->RunDisable();
            component->StopAllRoutines();
        }
    }
    const auto children = children_;
    // A callback may have moved a child elsewhere; it then follows its new parent, not this walk.
    for (const auto& child : children)
        if (child->parent_ == this) child->UpdateActiveInHierarchy();
}

void GameObject::WakeTree() {
    if (!activeInHierarchy_ || IsDestroyed()) return;
    const auto components = components_;
    for (const auto& component : components) component->RunAwakeAndEnable();
    const auto children = children_;
    for (const auto& child : children)
        if (child->parent_ == this) child->WakeTree();
}

// Without a parent this dereferences scene_, so callers first check that one of the two is set.
std::vector<std::shared_ptr<GameObject>>& GameObject::Siblings() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    // IsChildOf also counts the object itself, so this refuses both self-parenting and cycles.
    if (parent == parent_ || IsDestroyed() || (parent && parent->IsChildOf(this))) return;
    if (!parent && !parent_) return;  // already a root
    // World values and the scene are read before Detach, which clears the links they depend on.
    const Vector3 worldPosition = transform_.position();
    const float worldRotation = transform_.rotation();
    const Vector3 worldScale = transform_.lossyScale();
    Scene* formerScene = scene();

    // Detach erases the owning pointer from the sibling list; this copy keeps the object alive
    // until it is linked again.
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    Detach();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(self);
    } else {
        engine_.scenes().AddRoot(self, formerScene ? *formerScene : engine_.scenes().activeScene());
    }
    if (keepWorldPosition) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
        const Vector3 parentScale = parent ? parent->transform_.lossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 becomes local 3; a zero parent scale keeps the
        // world value instead of dividing by zero.
        auto divide = [](float world, float by) { return by == 0.0f ? world : world / by; };
        transform_.SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                  divide(worldScale.z, parentScale.z)});
    }
    UpdateActiveInHierarchy();
    if (parent && parent->IsDestroyed()) Destroy(this);
}

GameObject* GameObject::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

// For "B/C" the first pass finds B and cuts the path to "C", the second looks among B's children.
// Each level takes the first live match and never backtracks: with two children named B, only the
// first is searched for C.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (current) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_)
            if (!child->IsDestroyed() && child->name_ == segment) {
                next = child.get();
                break;
            }
        if (slash == std::string_view::npos) return const_cast<GameObject*>(next);
        current = next;
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

std::size_t GameObject::siblingIndex() const {
    if (!parent_ && !scene_) return 0;
    const auto& siblings = Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& s) { return s.get() == this; });
    return static_cast<std::size_t>(it - siblings.begin());
}

void GameObject::SetSiblingIndex(std::size_t index) {
    if (!parent_ && !scene_) return;
    auto& siblings = Siblings();
    const std::size_t from = siblingIndex();
    // The index is the final position, counted after removal: in A, B, C, moving A to 2 gives B,
    // C, A. Larger values are clamped to the last place.
    index = std::min(index, siblings.size() - 1);
    if (index == from) return;
    StructureChanged();
    auto self = siblings[from];
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

Component* GameObject::AddComponent(const std::string& typeName) {
    auto component = ComponentRegistry::Instance().Create(typeName);
    return component ? Attach(std::move(component)) : nullptr;
}

Component* GameObject::Attach(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    // The back pointer must be set before the wake callbacks, which may look up the object. On a
    // destroyed object the component goes straight to Destroy and is not woken here.
    raw->gameObject_ = this;
    components_.push_back(component);
    engine_.RegisterComponent(component);
    StructureChanged();
    if (IsDestroyed())
        Destroy(raw);
    else
        raw->RunAwakeAndEnable();
    return raw;
}

void GameObject::MarkDestroyed() {
    Object::MarkDestroyed();
    StructureChanged();
    for (const auto& component : components_)
        if (!component->IsDestroyed()) component->MarkDestroyed();
    for (const auto& child : children_)
        if (!child->IsDestroyed()) child->MarkDestroyed();
}

// Erasing the list entry can release the last owner while members are still used below, so the
// caller must hold a reference.
void GameObject::Detach() {
    if (!parent_ && !scene_) return;
    auto& siblings = Siblings();
    std::erase_if(siblings, [this](const auto& s) { return s.get() == this; });
    parent_ = nullptr;
    scene_ = nullptr;
    transform_.MarkWorldChanged();
    StructureChanged();
}

void GameObject::TearDown(bool detach) {
    if (tornDown_) return;
    // Set before any callback runs, so a nested or repeated call returns at once.
    tornDown_ = true;
    StructureChanged();
    const auto components = components_;
    for (const auto& component : components) component->RunTeardown();
    const auto children = children_;
    // Own components are torn down before the children. Descendants skip Detach because clearing
    // the parent's list below releases them; only the top object removes itself from its siblings.
    for (const auto& child : children) child->TearDown(false);
    // A component may be held elsewhere and outlive this object, so its back pointer is cleared;
    // its GetComponent then returns null.
    for (const auto& component : components_) component->gameObject_ = nullptr;
    components_.clear();
    children_.clear();
    activeInHierarchy_ = false;
    if (detach) Detach();
}

void GameObject::RemoveComponent(Component& component) {
    // Teardown runs while the component is still listed and linked, so its callbacks can reach the
    // object. The caller must hold a reference, as the erase may drop the last one in the list.
    component.RunTeardown();
    std::erase_if(components_, [&component](const auto& c) { return c.get() == &component; });
    component.gameObject_ = nullptr;
    StructureChanged();
}

void GameObject::StructureChanged() {
    engine_.scenes().changes().StructureChanged();
}

}  // namespace platform
