#pragma once
// Jelly cake: one object for the cake's four cells, four corner sprites that each crumble with
// their own cell's level, and the blast when the engine explodes the cake, after which the cake is
// cleared.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "battle/elements/ElementItem.h"
#include "battle/elements/ElementComponentControl.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/pool/PoolKeys.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class Animator;
}  // namespace platform

namespace ElementItem {

// The unique id of the cake's real cell, asked of any of its cells.
uint64_t realityIdOf(const MatchThree::ItemBase& cell);

class JellyCake final : public IElementItem<JellyCake, MatchThree::ItemBase> {
public:
    static constexpr SkeletonType PoolKey = SkeletonType::JellyCake;
    static constexpr int32_t kCrumbleOrder = static_cast<int32_t>(BattleOrderInLayer::Effect_qizi_red);
    static constexpr int32_t kBlastOrder = static_cast<int32_t>(BattleOrderInLayer::Effect_Jelly);

    void SetSortingOrder(int32_t sortingOrder) override;
    // Sets up the corner of the cell; the clear callback is kept from the first cell.
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::ItemBase>& cell, ClearCallback onItemClear) override;
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& cell, int32_t curLevel) override;
    void Reset() override;
    void SetUpJellyCake(const MatchThree::ItemBase& cell, int32_t level);
    void SetFrameType(const MatchThree::ItemBase& cell, int32_t level);
    void PlayAnimAndSetSortingGroup(platform::GameObject* object, const std::string& state, int32_t order, std::function<void()> onClear);
    void StartBoom(const MatchThree::ItemBase& reality);
    bool IsCornerTypeInited(const MatchThree::ItemBase& cell) const;

private:
    static platform::Routine YieldAniFinish(platform::ObjectRef<platform::Animator> animator, std::function<void()> onClear);

    ClearCallback onClearItem;
    std::set<int32_t> flags;
};

}  // namespace ElementItem

class ElementJellyCakeControl final
    : public ElementComponentControl<ElementJellyCakeControl, ElementItem::JellyCake, MatchThree::ItemType_JellyCake,
                                     static_cast<int32_t>(BattleOrderInLayer::Jelly_Cake)> {
public:
    // Every cell sets up its corner on the cake's one object; only the real cell returns it.
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& cell);
    ElementJellyCakeControl();
    ElementItem::JellyCake* GetJellyCake(uint64_t id) const;
    // A hit on any cell reaches the cake of its real cell.
    void OnItemMatch(platform::GameObject* object, const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel);
    void OnItemClear(ElementItem::JellyCake* cake, const std::shared_ptr<MatchThree::ItemBase>& item) override;
    void gameOver() override;

private:
    void boomStarts(const MatchThree::MsgJellyCakeBombStart& bomb);

    // Unique id of the cake's real cell -> its component.
    std::unordered_map<uint64_t, platform::ObjectRef<ElementItem::JellyCake>> jellyCakes;
};
