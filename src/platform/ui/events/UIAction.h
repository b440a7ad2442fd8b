#pragma once
// The toolkit's event: the engine's event under the names controls and scripts use for it.

#include <cstdint>
#include <utility>

#include "platform/core/Event.h"

namespace platform {

template <typename... Args>
class UIAction : public Event<Args...> {
public:
    using Listener = typename Event<Args...>::Callback;

    // Returns an id for RemoveListener.
    uint64_t AddListener(Listener listener) { return this->Add(std::move(listener)); }
    void RemoveListener(uint64_t id) { this->Remove(id); }
    void RemoveAllListeners() { this->Clear(); }
    size_t listenerCount() const { return this->size(); }
};

}  // namespace platform
