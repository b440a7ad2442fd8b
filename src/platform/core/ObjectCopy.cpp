// Copies of live objects (SceneManager::Copy), apart from building trees from JSON.

#include <utility>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace platform {

GameObject* SceneManager::Copy(const GameObject& original, GameObject* parent) {
    Scene staging("");
    // Owns the tree during the walk: root holds the top copy and each copy's children_ holds those
    // below, so the raw pointers on the stack stay valid.
    std::shared_ptr<GameObject> root;
    // Walked with a stack of (original, copy of its parent): deep trees need no deep recursion.
    std::vector<std::pair<const GameObject*, GameObject*>> pending{{&original, nullptr}};
    while (!pending.empty()) {
        const auto [source, copyParent] = pending.back();
        pending.pop_back();
        auto copy = std::make_shared<GameObject>(engine_, source->name(), GameObject::ConstructionKey{});
        copy->activeSelf_ = source->activeSelf_;
        copy->layer_ = source->layer_;
        Transform& t = copy->transform();
        t.SetLocalPosition(source->transform().localPosition());
        t.SetLocalEulerAngles(source->transform().localEulerAngles());
        t.SetLocalScale(source->transform().localScale());
        for (const auto& component : source->components_) {
            // A copied Object starts out not destroyed, so copying a component already marked
            // would bring it back.
            if (component->IsDestroyed()) continue;
            if (auto duplicate = ComponentRegistry::Instance().Copy(*component))
                copy->Attach(std::move(duplicate));
            else
                engine_.log().WarningOnce(std::string("copy:") + typeid(*component).name(),
                                          "a component of " + source->name() + " cannot be copied; the copy goes without it");
        }
        if (copyParent) {
            copy->parent_ = copyParent;
            copyParent->children_.push_back(copy);
        } else {
            copy->scene_ = &staging;
            root = copy;
        }
        // Pushed last to first so that the first child is popped first: children A and B go on as
        // B, A, and A's copy enters children_ before B's.
        for (auto it = source->children_.rbegin(); it != source->children_.rend(); ++it)
            if (!(*it)->IsDestroyed()) pending.emplace_back(it->get(), copy.get());
    }
    // The root still points at staging, a local, so the pointer is cleared before that scene goes
    // away. AddRoot sets the final scene; a copy under a parent keeps null.
    root->scene_ = nullptr;
    if (parent) {
        root->parent_ = parent;
        parent->children_.push_back(root);
        root->transform().MarkWorldChanged();
        changes_.StructureChanged();
    } else {
        AddRoot(root, *active_);
    }
    // Waking comes last, when the whole copy is built and linked in its final place.
    Wake({root});
    return root.get();
}

}  // namespace platform
