#pragma once
// The part every element component with a clear callback shares: the callback kept from
// SetupItem and a count of the object's uses, so a clear that was scheduled for one use of a
// pooled object never reaches a later one, and each use clears at most once.

#include <cstdint>
#include <string>
#include <functional>
#include <memory>
#include <utility>

#include "battle/elements/ElementItem.h"
#include "engine/elements/kinds/ItemBase.h"
#include "platform/core/Object.h"

#include <nlohmann/json.hpp>

template <typename TSelf>
class ClearingElementItem : public ElementItem::IElementItem<TSelf, MatchThree::ItemBase> {
public:
    using typename ElementItem::IElementItem<TSelf, MatchThree::ItemBase>::ClearCallback;

protected:
    void keepClear(ClearCallback onItemClear) { onClear = std::move(onItemClear); }
    // Drops the callback and ends the current use.
    void forgetClear() {
        onClear = nullptr;
        ++uses;
    }
    // A call that clears item once, and only while the object is still in this use.
    std::function<void()> clearOnce(const std::shared_ptr<MatchThree::ItemBase>& item) {
        return [self = platform::ObjectRef<TSelf>(static_cast<TSelf*>(this)), use = uses, item] {
            TSelf* component = self.Get();
            if (!component || component->uses != use || !component->onClear) return;
            const ClearCallback callback = std::exchange(component->onClear, nullptr);
            ++component->uses;
            callback(component, item);
        };
    }
    bool holdsClear() const { return static_cast<bool>(onClear); }

private:
    ClearCallback onClear;
    uint64_t uses = 0;
};

// A child path from a component's fields; a missing or non-text entry keeps the default.
inline void ReadChildPath(const nlohmann::json& fields, const char* key, std::string& into) {
    if (const auto it = fields.find(key); it != fields.end() && it->is_string()) into = it->get<std::string>();
}
