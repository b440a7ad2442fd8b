#pragma once
// The engine's multicast event: listeners called in the order they were added. Each listener gets
// an id by which it can be removed alone, so a one-shot listener on a pooled, long-lived object
// does not pile up. A listener added for an owner object is skipped (and dropped) once that
// object is destroyed, so no event reaches a destroyed object. Animation, video, toolkit and
// touch events are all of this one kind.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    // A null owner keeps the listener until it is removed or cleared.
    ListenerId Add(Object* owner, Callback callback) {
        const ListenerId id = nextId_++;
        entries_.push_back({id, ObjectRef<Object>(owner), owner != nullptr, std::make_shared<bool>(false), std::move(callback)});
        return id;
    }
    ListenerId Add(Callback callback) { return Add(nullptr, std::move(callback)); }
    // Takes one listener out; it is not called again, even later in an event being raised now.
    // False when the id is not listening (removed already, or its owner gone).
    bool Remove(ListenerId id) {
        const auto found = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (found == entries_.end()) return false;
        *found->removed = true;
        entries_.erase(found);
        return true;
    }
    void Clear() {
        for (const Entry& entry : entries_) *entry.removed = true;
        entries_.clear();
    }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // Calls the live listeners in the order they were added; listeners added meanwhile wait
    // for the next event. A listener may drop this event itself: the call works on its own copy.
    void Invoke(Args... args) const {
        std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner.IsAlive(); });
        const auto snapshot = entries_;
        for (const Entry& entry : snapshot)
            if ((!entry.owned || entry.owner.IsAlive()) && !*entry.removed) entry.callback(args...);
    }

private:
    struct Entry {
        ListenerId id;
        ObjectRef<Object> owner;
        bool owned;
        std::shared_ptr<bool> removed;  // shared with the copies an event being raised holds
        Callback callback;
    };

    // Invoke drops the listeners of destroyed owners, which changes no listener that still counts.
    mutable std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
};

}  // namespace platform
