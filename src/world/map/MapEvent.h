#pragma once
// The map's events: handlers from C++ by id, handlers from scripts by their function (a removal
// takes out the function's last registration). Raising works on a copy, so a handler may
// subscribe or unsubscribe while the event runs.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/lua/LuaFunction.h"

namespace InfinityLevel {

template <typename... Args>
class MapEvent {
public:
    using Handler = std::function<void(Args...)>;

    int32_t Add(Handler handler) {
        entries_.push_back({nextId_, std::move(handler), {}});
        return nextId_++;
    }
    void Remove(int32_t id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void AddScript(const platform::LuaFunction& function) {
        if (!function) return;
        entries_.push_back({nextId_++, [function](Args... args) { function.tryCall(args...); }, function});
    }
    void RemoveScript(const platform::LuaFunction& function) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->script && it->script.refersTo(function)) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    void Raise(Args... args) const {
        const std::vector<Entry> copy = entries_;
        for (const auto& entry : copy) entry.handler(args...);
    }
    void Clear() { entries_.clear(); }
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        int32_t id;
        Handler handler;
        platform::LuaFunction script;
    };
    std::vector<Entry> entries_;
    int32_t nextId_ = 1;
};

}  // namespace InfinityLevel
