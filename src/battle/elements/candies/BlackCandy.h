#pragma once
// Black candy: a skeletal body joined by a line to each black-candy neighbour above and to the
// right, broken one level per hit; every few seconds an electric glimmer runs over up to two
// random candies of level 2 or more.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "battle/elements/ElementItem.h"
#include "battle/elements/ElementComponentControl.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/foundation/OrderedMap.h"
#include "platform/core/Object.h"

namespace platform {
class Sequence;
}  // namespace platform

namespace ElementItem {

class BlackCandy final : public IElementItem<BlackCandy, MatchThree::ItemBase> {
public:
    static constexpr SkeletonType PoolKey = SkeletonType::BlackCandy;
    // Frames (at 30 a second) of "electric_flow" at which a glimmer may start.
    static constexpr int32_t LightPhaseBeginFrames[] = {0, 20, 40, 60};
    static constexpr float kLightWindow = 20.0f / 30.0f;

    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) override;
    void OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) override;
    void Reset() override;
    // Shows the line to the candy above and the one to the right, when there is one.
    void SetupLine(const MatchThree::ItemBase& item);
    void DemoteLevel(int32_t curLevel, std::function<void()> onComplete);
    bool CanLighting() const { return curItemLevel > 1; }
    void ActiveLighting();
    static float RandomLightPhaseBeginTime();

    int32_t CurItemLevel() const { return curItemLevel; }

private:
    ClearCallback onItemClear;
    int32_t curItemLevel = 0;
};

}  // namespace ElementItem

class ElementBlackCandyControl final
    : public ElementComponentControl<ElementBlackCandyControl, ElementItem::BlackCandy, MatchThree::ItemType_BlackCandy,
                                     ElementParts::kSkeletonElementOrder> {
public:
    static constexpr int32_t MaxLightBlackCandyCount = 2;
    static constexpr float CheckLightInterval = 5.0f;

    ElementBlackCandyControl();
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    void OnItemMatch(platform::GameObject* object, const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel);
    // Lights up to two candies drawn at random, then arms itself again.
    void CheckAllBlackCandyLight();
    void gameOver() override;

    std::size_t CandyCount() const { return blackCandies.size(); }
    bool LightLoopRunning() const { return curIntervalLoopTween != nullptr; }

private:
    void armLightLoop();
    void matched(const MatchThree::MsgBlackCandyMatch& match);

    OrderedMap<uint64_t, platform::ObjectRef<ElementItem::BlackCandy>> blackCandies;
    std::set<uint64_t> clearBlackCandies;
    std::shared_ptr<platform::Sequence> curIntervalLoopTween;
};
