#pragma once
// One cell of an element that covers several cells. The main object (the reality) answers for
// the whole element; the other cells hold it, and it keeps weak links to them, so the element
// lives as long as any of its cells is on the board and no ownership cycle forms.

#include <memory>
#include <vector>

#include "engine/elements/ItemBase.h"

namespace MatchThree {

class ItemMultiLink : public ItemBase {
public:
    ItemMultiLink(ItemTypeEnum itemType, int32_t level);

    // The main object; empty on the main object itself.
    std::shared_ptr<ItemMultiLink> RealityObject;
    SquareCornerTypeEnum CornerType = SquareCorner_None;

    bool isReality() const { return RealityObject == nullptr; }
    // Called on the main object once per other cell while the element is built.
    void addLinkedObject(const std::shared_ptr<ItemMultiLink>& obj);
    // The main object's other cells, asked of any cell.
    std::vector<std::shared_ptr<ItemMultiLink>> getLinkedObject() const;
    // The main object first, then its other cells; empty before the first link.
    std::vector<std::shared_ptr<ItemMultiLink>> getAllObject() const;

    int32_t ItemLevel() const override;
    void ItemLevel(int32_t value) override;
    bool isMatchStateNone() const override;
    bool isMatchRecoverStateNone() const override;
    void onDelete() override;
    // Every cell of the element goes Matching with this object's process time.
    virtual void allIntoMatching();

private:
    const ItemMultiLink& reality() const { return RealityObject ? *RealityObject : *this; }
    std::vector<std::shared_ptr<ItemMultiLink>> ownLinkedObjects() const;
    std::vector<std::shared_ptr<ItemMultiLink>> ownAllObjects() const;

    std::vector<std::weak_ptr<ItemMultiLink>> linkedList;
};

}  // namespace MatchThree
