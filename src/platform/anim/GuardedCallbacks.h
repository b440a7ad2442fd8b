#pragma once
// Listeners of an animation or pool event. A listener added for an owner object is skipped
// (and dropped) once that object is destroyed, so no event reaches a destroyed object.

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

template <typename... Args>
class GuardedCallbacks {
public:
    using Callback = std::function<void(Args...)>;

    // A null owner keeps the listener until Clear.
    void Add(Object* owner, Callback callback) { entries_.push_back({ObjectRef<Object>(owner), owner != nullptr, std::move(callback)}); }
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }

    // Calls the live listeners in the order they were added; listeners added meanwhile wait
    // for the next event.
    void Invoke(Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner.IsAlive(); });
        const auto snapshot = entries_;
        for (const Entry& entry : snapshot)
            if (!entry.owned || entry.owner.IsAlive()) entry.callback(args...);
    }

private:
    struct Entry {
        ObjectRef<Object> owner;
        bool owned;
        Callback callback;
    };
    std::vector<Entry> entries_;
};

}  // namespace platform
