#pragma once

#include "platform/core/GameObject.h"

namespace platform {

// Sends an event to the handlers of one object, or to the first object up its parents that
// handles it. Used by the event system, and by components that pass an event on to another
// object (a scroll view's cell handing a drag to its list).
namespace ExecuteEvents {

template <typename Handler>
bool CanHandle(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (component->enabled() && !component->IsDestroyed() && dynamic_cast<Handler*>(component.get())) {
            return true;
        }
    }
    return false;
}

// Calls every enabled handler of the object; true when there was one.
template <typename Handler, typename F>
bool Execute(GameObject* target, F&& call) {
    if (!target || target->IsDestroyed() || !target->activeInHierarchy()) {
        return false;
    }
    bool handled = false;
    const auto components = target->components();  // handlers may add or remove components
    for (const auto& component : components) {
        if (auto* handler = dynamic_cast<Handler*>(component.get()); handler && component->enabled() && !component->IsDestroyed()) {
            call(*handler);
            handled = true;
        }
    }
    return handled;
}

// The object itself or its nearest parent that handles the event; null when none does.
template <typename Handler>
GameObject* GetEventHandler(GameObject* root) {
    for (GameObject* o = root; o; o = o->parent()) {
        if (!o->IsDestroyed() && CanHandle<Handler>(*o)) {
            return o;
        }
    }
    return nullptr;
}

// Executes on GetEventHandler(root); answers the object that handled it.
template <typename Handler, typename F>
GameObject* ExecuteHierarchy(GameObject* root, F&& call) {
    GameObject* target = GetEventHandler<Handler>(root);
    return target && Execute<Handler>(target, call) ? target : nullptr;
}

}  // namespace ExecuteEvents

}  // namespace platform
