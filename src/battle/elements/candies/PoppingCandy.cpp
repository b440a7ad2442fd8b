/*
 * Drives the view of a candy whose level falls with each hit. SetupItem shows the idle for the
 * level and keeps the real level; OnItemMatch takes the difference from it, plays the hit
 * animation through DemoteLevel and sends the removed levels to the mission icon. The clear
 * callback is used once, by the hit that reaches level 0, and runs when that animation completes.
 */
#include "battle/elements/candies/PoppingCandy.h"

#include <algorithm>
#include <string>

#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemPoppingCandy.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonAnimation.h"

using namespace MatchThree;

namespace ElementItem {

namespace {

constexpr int32_t kClearSound = 393;

}  // namespace

void PoppingCandy::SetSortingOrder(int32_t sortingOrder) { ElementParts::SetSortingOrder(ElementParts::Child(gameObject(), "body"), sortingOrder); }

void PoppingCandy::SetupItem(platform::GameObject*, const std::shared_ptr<ItemBase>& item, ClearCallback clear) {
    Reset();
    if (!std::dynamic_pointer_cast<ItemPoppingCandy>(item)) return;
    onItemClear = std::move(clear);
    platform::SkeletonPlayer* body = ElementParts::SkeletonAt(gameObject(), "body");
    ElementParts::ClearState(body);
    // The idle stops at breath_lv5 while curItemLevel keeps the real level, so a level 7 candy
    // looks like level 5 yet still counts 2 when hit down to 5.
    ElementParts::PlayOnce(body, "breath_lv" + std::to_string(std::min(MaxLimitLevel, item->ItemLevel())));
    curItemLevel = item->ItemLevel();
}

void PoppingCandy::OnItemMatch(const std::shared_ptr<ItemBase>& item, int32_t itemLevel) {
    ElementParts::PlaySound(kClearSound);
    clearLevel = curItemLevel - itemLevel;
    curItemLevel = itemLevel;
    std::function<void()> onComplete;
    // The callback is moved out here so that a further hit at level 0 can't clear the candy twice.
    if (itemLevel <= 0 && onItemClear) {
        onComplete = [this, item, clear = std::move(onItemClear)] { clear(this, item); };
        onItemClear = nullptr;
    }
    DemoteLevel(itemLevel, std::move(onComplete));
    PerformMissionCollect(clearLevel);
}

void PoppingCandy::DemoteLevel(int32_t curLevel, std::function<void()> onComplete) {
    // Levels of 5 and above after the hit look alike and play sweep_5_5; below that the name takes
    // the last step only, so a hit from 3 to 1 plays subtract_2_1.
    const std::string name =
        curLevel + 1 > MaxLimitLevel ? "sweep_5_5" : "subtract_" + std::to_string(curLevel + 1) + "_" + std::to_string(curLevel);
    platform::GameObject* clearFx = ElementParts::Child(gameObject(), "clear_fx");
    const platform::ObjectRef<platform::GameObject> fx(clearFx);
    ElementParts::PlayOnce(ElementParts::SkeletonAt(gameObject(), "body"), name, std::move(onComplete),
                           [fx, curLevel](platform::TrackEntry&, const platform::TimedEvent& event) {
                               if (event.name == "start" && curLevel <= 0) ElementParts::SetActive(fx.Get(), true);
                           });
}

void PoppingCandy::PerformMissionCollect(int32_t clearCount) {
    if (clearCount <= 0 || !ElementParts::HasMission(Mission_PoppingCandy) || ElementParts::IsNightmare()) return;
    const platform::GameObject* slot = ElementParts::Child(gameObject(), "drop_position");
    const platform::Vector3 from = slot ? slot->transform().position() : transform().position();
    ElementParts::CollectToMission(static_cast<int32_t>(FrameType::PoppingCandyCollect), from, Mission_PoppingCandy, clearCount);
}

void PoppingCandy::Reset() {
    onItemClear = nullptr;
    curItemLevel = 0;
    clearLevel = 0;
    ElementParts::ClearState(ElementParts::SkeletonAt(gameObject(), "body"));
    ElementParts::SetActive(ElementParts::Child(gameObject(), "clear_fx"), false);
}

}  // namespace ElementItem
