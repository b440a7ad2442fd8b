#pragma once
// Bowling box: a 2 x 2 box of six bottles behind a door. The first hit opens the door; each
// later hit sends one bottle up and over to the bowling mission icon, which counts the levels the
// hit removed; the last hit sends the last bottle, closes the box ("out") and clears it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "battle/elements/ElementItem.h"
#include "battle/elements/ElementComponentControl.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/pool/PoolKeys.h"

namespace platform {
class SkeletonPlayer;
}  // namespace platform

namespace ElementItem {

class Bowling final : public IElementItem<Bowling, MatchThree::ItemBase> {
public:
    static constexpr SkeletonType PoolKey = SkeletonType::Bowling;
    static constexpr int32_t BottleCount = 6;
    static constexpr const char* ClickAnimationName = "click";
    static constexpr const char* OutAnimationName = "out";
    static constexpr float kRise = 2.2f;
    static constexpr float kRiseSpeed = 6.0f;
    static constexpr float kFlightSpeed = 12.0f;
    static constexpr float kFlightScale = 0.6f;

    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) override;
    void Reset() override;
    void SetChildOffset(platform::Vector3 offset);
    void PlayClickAnimation(platform::SkeletonPlayer* skeleton, std::function<void()> onComplete = nullptr);
    void PlayOutAnimation(platform::SkeletonPlayer* skeleton, std::function<void()> onComplete = nullptr);
    void PlayCollectAnim(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t index, int32_t clearCount, std::function<void()> onComplete,
                         std::function<void()> onChangeSortingOrder);
    void PlayFrontEffect();

    int32_t CurrentLevel() const { return currentLevel; }
    int32_t ClearLevel() const { return clearLevel; }
    platform::GameObject* Bottle(int32_t index) const;

private:
    platform::GameObject* part(const std::string& name) const;
    platform::SkeletonPlayer* skeleton(const std::string& name) const;
    platform::SkeletonPlayer* bottleSkeleton(int32_t index) const;
    void clickMasks();
    void clear(const std::shared_ptr<MatchThree::ItemBase>& item);

    ClearCallback onItemClear;
    int32_t currentLevel = 0;
    int32_t clearLevel = 0;
};

}  // namespace ElementItem

class ElementBowlingControl final : public ElementComponentControl<ElementBowlingControl, ElementItem::Bowling, MatchThree::ItemType_Bowling,
                                                                   static_cast<int32_t>(BattleOrderInLayer::Bowling)> {};
