#pragma once
// Vines: a skeletal template whose body plays one animation per level and a break animation per
// hit; the break's effect events light the clear effects, and the vine leaves half a second
// after them (or at the end of a break without effect events).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "battle/elements/stones/ClearingElementItem.h"
#include "battle/elements/ElementComponentControl.h"
#include "battle/view/pool/PoolKeys.h"

namespace platform {
class SkeletonPlayer;
}  // namespace platform

namespace ElementItem {

class Vine final : public ClearingElementItem<Vine> {
public:
    static constexpr SkeletonType PoolKey = SkeletonType::Vine;
    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) override;
    void Reset() override;
    void SetItemLevel(int32_t level);
    void DemoteLevel(int32_t curLevel, std::function<void()> onComplete);
    int32_t CurItemLevel() const { return curItemLevel; }
    // The break animation for a hit from one level to another.
    static std::string BreakAnimation(int32_t previous, int32_t curLevel);

    // Fields: the child paths "body" (the skeletal animation), "effects" (the group of clear
    // effects), "left" and "right" (the two clear effects).
    void ReadFields(const nlohmann::json& fields) override;

private:
    platform::SkeletonPlayer* bodySkeleton() const;
    platform::GameObject* child(const std::string& path) const;

    std::string bodyPath = "body";
    std::string effectsPath = "effects";
    std::string leftPath = "effects/left";
    std::string rightPath = "effects/right";
    int32_t curItemLevel = 0;
};

}  // namespace ElementItem

class ElementVineControl final : public ElementComponentControl<ElementVineControl, ElementItem::Vine, MatchThree::ItemType_Vine,
                                                                static_cast<int32_t>(BattleOrderInLayer::Vine)> {
public:
    ElementVineControl() : ElementComponentControl(ElementViewKind{MatchThree::ItemType_Vine, "Vine", "element_vine", BattleOrderInLayer::Vine}) {}
};
