#pragma once
// Popping candy: a skeletal candy that breathes at its level (at most 5 shown) and plays the
// subtract animation of each hit; the levels a hit removes fly to the popping-candy mission
// icon as one collect effect, and the hit that empties it clears it when its animation ends.

#include <cstdint>
#include <functional>
#include <memory>

#include "battle/elements/ElementItem.h"
#include "battle/elements/ElementComponentControl.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/pool/PoolKeys.h"
#include "platform/core/Object.h"

namespace MatchThree {
class ItemBase;
}  // namespace MatchThree

namespace ElementItem {

class PoppingCandy final : public IElementItem<PoppingCandy, MatchThree::ItemBase> {
public:
    static constexpr SkeletonType PoolKey = SkeletonType::PoppingCandy;
    static constexpr int32_t MaxLimitLevel = 5;

    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t itemLevel) override;
    void Reset() override;
    void DemoteLevel(int32_t curLevel, std::function<void()> onComplete);
    void PerformMissionCollect(int32_t clearCount);

    int32_t CurItemLevel() const { return curItemLevel; }
    int32_t ClearLevel() const { return clearLevel; }

private:
    ClearCallback onItemClear;
    int32_t curItemLevel = 0;
    int32_t clearLevel = 0;
};

}  // namespace ElementItem

class ElementPoppingCandyControl final
    : public ElementComponentControl<ElementPoppingCandyControl, ElementItem::PoppingCandy, MatchThree::ItemType_PoppingCandy,
                                     ElementParts::kSkeletonElementOrder> {};
