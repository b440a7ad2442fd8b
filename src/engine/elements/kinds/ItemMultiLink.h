#pragma once
// One cell of an element that covers several cells. The main object (the reality) answers for
// the whole element; the other cells hold it, and it keeps weak links to them, so the element
// lives as long as any of its cells is on the board and no ownership cycle forms.

#include <memory>
#include <vector>

#include "engine/elements/kinds/ItemBase.h"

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

protected:
    // What every multi-cell kind shares: its id, the Pieces slot, filling its cell, and its place
    // in the element (no reality for the reality itself).
    void joinElement(MyElement element, std::shared_ptr<ItemMultiLink> reality, SquareCornerTypeEnum cornerType);

    // Takes the hit's levels from the shared level, not below 0: an element that survives
    // recovers (this cell, for kinds with per-cell states), one at 0 goes Matching on all cells.
    void wearSharedLevel(int32_t decreaseLevel);

    // Broken-id history: false when the hit's match event already broke the element; a new
    // non-zero id is recorded. Hits without an id always pass.
    bool acceptMatchID(const std::shared_ptr<MatchInfoDef>& matchInfo);

    // The reality, typed as the kind; every cell of an element is of the same kind.
    template <typename Kind>
    Kind& realityAs() {
        return static_cast<Kind&>(RealityObject ? *RealityObject : *this);
    }
    template <typename Kind>
    const Kind& realityAs() const {
        return static_cast<const Kind&>(RealityObject ? *RealityObject : *this);
    }

private:
    std::vector<std::shared_ptr<ItemMultiLink>> ownLinkedObjects() const;
    std::vector<std::shared_ptr<ItemMultiLink>> ownAllObjects() const;

    std::vector<std::weak_ptr<ItemMultiLink>> linkedList;
};

}  // namespace MatchThree
