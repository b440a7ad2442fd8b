#pragma once
// Handlers with identity. A handler is a shared function object, so the same handler can be
// added and later removed again (function objects themselves cannot be compared).

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

template <typename Signature>
using Delegate = std::shared_ptr<const std::function<Signature>>;

template <typename Signature, typename F>
Delegate<Signature> MakeDelegate(F&& function) {
    return std::make_shared<const std::function<Signature>>(std::forward<F>(function));
}

// Several handlers under one name, called in the order they were added. Adding a handler twice
// calls it twice; removing takes out its latest addition. A call walks the handlers as they were
// when it began, so handlers may add or remove handlers.
template <typename Signature>
class MulticastDelegate;

template <typename... Args>
class MulticastDelegate<void(Args...)> {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler handler) {
        if (handler && *handler) handlers_.push_back(std::move(handler));
    }
    void Remove(const Handler& handler) {
        auto found = std::find(handlers_.rbegin(), handlers_.rend(), handler);
        if (found != handlers_.rend()) handlers_.erase(std::next(found).base());
    }
    bool Empty() const { return handlers_.empty(); }

    template <typename... CallArgs>
    void Invoke(CallArgs&&... args) const {
        const auto snapshot = handlers_;
        for (const auto& handler : snapshot) (*handler)(args...);
    }

private:
    std::vector<Handler> handlers_;
};
