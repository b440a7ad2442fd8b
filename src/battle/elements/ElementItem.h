#pragma once
// The contract of the element components that sit on the richer element templates (frame and
// skeletal objects): an owner that holds components of several kinds sorts them through
// ElementImpl; each kind shows its engine object through IElementItem.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Component.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace ElementItem {

class ElementImpl : public platform::Component {
public:
    virtual void SetSortingOrder(int32_t sortingOrder) = 0;
};

// TSelf: the component class itself; TItem: the engine object type it shows.
template <typename TSelf, typename TItem>
class IElementItem : public ElementImpl {
public:
    using ClearCallback = std::function<void(TSelf*, const std::shared_ptr<TItem>&)>;

    // Makes the fresh or reused object show item and keeps onItemClear.
    virtual void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<TItem>& item, ClearCallback onItemClear) = 0;
    // The item was hit and now has curLevel (0 or less: gone); calls the clear callback once
    // when its clear has finished.
    virtual void OnItemMatch(const std::shared_ptr<TItem>& item, int32_t curLevel) = 0;
    // Forgets the callback and brings the object back to its neutral look.
    virtual void Reset() = 0;
};

}  // namespace ElementItem
