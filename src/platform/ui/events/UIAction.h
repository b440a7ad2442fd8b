#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A list of listeners called in the order they were added. Listeners added or removed while it
// runs take effect from the next call.
template <typename... Args>
class UIAction {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    uint64_t AddListener(Listener listener) {
        listeners_.emplace_back(++nextId_, std::move(listener));
        return nextId_;
    }
    void RemoveListener(uint64_t id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot) {
            listener(args...);
        }
    }

private:
    std::vector<std::pair<uint64_t, Listener>> listeners_;
    uint64_t nextId_ = 0;
};

}  // namespace platform
