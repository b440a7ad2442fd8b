/*
 * Turns hits on the item into the box's animations. SetupItem wipes the object and stores the
 * item's level and the clear callback; OnItemMatch compares the new level with the stored one to
 * choose between opening the door, sending a bottle off and closing the box. A bottle's flight
 * runs through PlayCollectAnim, which reports the mission on landing, while the box itself ends
 * through click, out and clear. Delayed callbacks hold ObjectRef handles and check them, since the
 * object may be gone by then.
 */
#include "battle/elements/candies/Bowling.h"

#include <cmath>

#include "battle/view/BattleTweens.h"
#include "engine/elements/kinds/ItemBowling.h"
#include "engine/foundation/MatchConfig.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;

namespace ElementItem {

namespace {

constexpr int32_t kCloseSound = 437;
constexpr int32_t kOpenSound = 438;
constexpr int32_t kCollectSound = 439;
constexpr const char* kMasks[] = {"zhezhao", "zhezhao_1", "zhezhao_2"};

std::string bottleName(int32_t index) { return "bottle_" + std::to_string(index); }

}  // namespace

platform::GameObject* Bowling::part(const std::string& name) const { return ElementParts::Child(gameObject(), "root/" + name); }

platform::SkeletonPlayer* Bowling::skeleton(const std::string& name) const { return ElementParts::SkeletonAt(gameObject(), "root/" + name); }

// Index 2 resolves to root/slot_2/bottle_2. Reset relies on the slot parent: local position zero
// puts a flown bottle back in place.
platform::GameObject* Bowling::Bottle(int32_t index) const { return part("slot_" + std::to_string(index) + "/" + bottleName(index)); }

platform::SkeletonPlayer* Bowling::bottleSkeleton(int32_t index) const {
    platform::GameObject* bottle = Bottle(index);
    return bottle ? bottle->GetComponent<platform::SkeletonPlayer>() : nullptr;
}

// Takes eight consecutive orders, o to o + 7. With o = 10, bottles 5 and 4 get 11, zhezhao_2 gets
// 12, bottles 3 and 2 get 13, and so on up to box_front at 17.
void Bowling::SetSortingOrder(int32_t o) {
    ElementParts::SetSortingOrder(part("box_back"), o);
    // Bottle rows from the back (5 and 4) to the front (1 and 0), a mask in front of each row.
    const int32_t bottleOrders[BottleCount] = {o + 5, o + 5, o + 3, o + 3, o + 1, o + 1};
    for (int32_t i = 0; i < BottleCount; ++i) ElementParts::SetSortingOrder(Bottle(i), bottleOrders[i]);
    ElementParts::SetSortingOrder(part("zhezhao_2"), o + 2);
    ElementParts::SetSortingOrder(part("zhezhao_1"), o + 4);
    ElementParts::SetSortingOrder(part("zhezhao"), o + 6);
    ElementParts::SetSortingOrder(part("box_front"), o + 7);
}

void Bowling::SetupItem(platform::GameObject*, const std::shared_ptr<ItemBase>& item, ClearCallback clear) {
    // Must come first: it drops the callback, level and root offset written below. It also
    // reapplies the Bowling order, replacing one set before this call. An item that is not an
    // ItemBowling keeps level 0 and no callback, so clear does nothing for it.
    Reset();
    if (std::dynamic_pointer_cast<ItemBowling>(item)) {
        onItemClear = std::move(clear);
        currentLevel = item->ItemLevel();
    }
    // The drawing sits at the centre of the four cells; the object is at the top-left one.
    SetChildOffset({0.5f * MatchConfig::Cof_TileWidth, -0.5f * MatchConfig::Cof_TileHeight, 0.0f});
}

void Bowling::SetChildOffset(platform::Vector3 offset) {
    if (platform::GameObject* root = ElementParts::Child(gameObject(), "root")) root->transform().SetLocalPosition(offset);
}

void Bowling::PlayClickAnimation(platform::SkeletonPlayer* target, std::function<void()> onComplete) {
    ElementParts::PlayOnce(target, ClickAnimationName, std::move(onComplete));
}

void Bowling::PlayOutAnimation(platform::SkeletonPlayer* target, std::function<void()> onComplete) {
    ElementParts::PlayOnce(target, OutAnimationName, std::move(onComplete));
}

void Bowling::PlayFrontEffect() { ElementParts::SetActive(part("box_front_clear"), true); }

void Bowling::clickMasks() {
    for (const char* mask : kMasks) PlayClickAnimation(skeleton(mask));
}

void Bowling::OnItemMatch(const std::shared_ptr<ItemBase>& item, int32_t curLevel) {
    const int32_t before = currentLevel;
    currentLevel = curLevel;
    clearLevel = before - curLevel;
    const platform::ObjectRef<Bowling> self(this);
    // A closed box sits at level 6 and the opening hit leaves it there, so 6 before and after
    // marks that hit.
    if (curLevel == BottleCount && before == BottleCount) {
        // The door opens; no bottle leaves yet.
        PlayFrontEffect();
        ElementParts::PlaySound(kOpenSound);
        for (int32_t i = curLevel - 1; i >= 0; --i) PlayClickAnimation(bottleSkeleton(i));
        ElementParts::SetActive(part("box_front"), false);
        PlayClickAnimation(skeleton("box_back"));
        PlayClickAnimation(skeleton("zhezhao"));
        return;
    }
    if (curLevel > 0) {
        // Bottles leave in index order. At curLevel 4, leaving is 6 - 1 - 4 = 1 and this loop
        // clicks bottles 2 to 5, the ones that stay.
        for (int32_t i = BottleCount - curLevel; i < BottleCount; ++i) PlayClickAnimation(bottleSkeleton(i));
        PlayClickAnimation(skeleton("box_back"));
        clickMasks();
        const int32_t leaving = BottleCount - 1 - curLevel;
        PlayCollectAnim(item, leaving, clearLevel, [self, leaving] {
            if (Bowling* box = self.Get()) ElementParts::SetActive(box->Bottle(leaving), false);
        }, nullptr);
        return;
    }
    // The last bottle leaves and the box closes and goes.
    PlayClickAnimation(skeleton("box_back"), [self, item] {
        // Clearing hangs on two chained completions of box_back: click hides the masks and starts
        // out, and out calls clear.
        Bowling* box = self.Get();
        if (!box) return;
        ElementParts::PlaySound(kCloseSound);
        for (const char* mask : kMasks) ElementParts::SetActive(box->part(mask), false);
        box->PlayOutAnimation(box->skeleton("box_back"), [self, item] {
            if (Bowling* closed = self.Get()) closed->clear(item);
        });
    });
    clickMasks();
    PlayCollectAnim(item, BottleCount - 1, clearLevel, [self] {
        if (Bowling* box = self.Get()) ElementParts::SetActive(box->Bottle(BottleCount - 1), false);
    }, [self] {
        // Runs at the top of the rise, once the flying bottle has order 1, so box parts at 0 stay
        // behind it.
        Bowling* box = self.Get();
        if (!box) return;
        for (const char* name : {"box_back", "zhezhao", "zhezhao_1", "zhezhao_2"}) ElementParts::SetSortingOrder(box->part(name), 0);
    });
}

void Bowling::clear(const std::shared_ptr<ItemBase>& item) {
    if (!onItemClear) return;
    // The callback is moved to a local before the call, so a second clear finds none and a Reset
    // during the call cannot destroy the running function.
    const ClearCallback callback = std::move(onItemClear);
    onItemClear = nullptr;
    callback(this, item);
}

// Lifts the bottle, calls onChangeSortingOrder, then flies it to the mission icon, where the
// report and onComplete fire. In a nightmare battle, or without the bottle, onComplete runs at
// once with no flight, report or order change.
void Bowling::PlayCollectAnim(const std::shared_ptr<ItemBase>&, int32_t index, int32_t clearCount, std::function<void()> onComplete,
                              std::function<void()> onChangeSortingOrder) {
    platform::GameObject* bottle = Bottle(index);
    if (ElementParts::IsNightmare() || !bottle) {
        if (onComplete) onComplete();
        return;
    }
    ElementParts::ClearState(bottleSkeleton(index));
    const platform::Vector3 from = bottle->transform().position();
    const platform::Vector3 top{from.x, from.y + kRise, 0.0f};
    const platform::Vector3 target = ElementParts::MissionTarget(Mission_Bowling);
    // Durations are distance over speed: the rise takes 2.2 / 6, about 0.37 seconds, and a target
    // 6 units from top takes 6 / 12 = 0.5 seconds.
    const float riseTime = kRise / kRiseSpeed;
    const float flyTime = std::hypot(target.x - top.x, target.y - top.y) / kFlightSpeed;
    const platform::ObjectRef<platform::GameObject> ref(bottle);
    ElementParts::OnceReport report(Mission_Bowling, clearCount);
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        auto rise = platform::moveTo(tweens, bottle->transform(), top, riseTime);
        rise->onComplete([ref, target, flyTime, report, onComplete, onChangeSortingOrder]() mutable {
            platform::GameObject* flying = ref.Get();
            if (!flying) return;
            ElementParts::SetSortingOrder(flying, 1);
            ElementParts::PlaySound(kCollectSound);
            if (onChangeSortingOrder) onChangeSortingOrder();
            BattleTweens::Make([&](platform::TweenManager& later) {
                auto fly = platform::moveTo(later, flying->transform(), target, std::max(flyTime, 0.01f));
                fly->setEase(platform::Ease::InSine);
                fly->onComplete([report, onComplete]() mutable {
                    report();
                    if (onComplete) onComplete();
                });
                return fly;
            });
        });
        // Runs beside both moves for their summed time, so the bottle shrinks to 0.6 over the
        // whole trip.
        platform::scaleTo(tweens, bottle->transform(), platform::Vector3::One() * kFlightScale, riseTime + flyTime)->setEase(platform::Ease::InQuart);
        return rise;
    });
}

void Bowling::Reset() {
    onItemClear = nullptr;
    currentLevel = 0;
    clearLevel = 0;
    for (const char* name : {"box_back", "box_front", "zhezhao", "zhezhao_1", "zhezhao_2"}) {
        ElementParts::SetActive(part(name), true);
        ElementParts::ClearState(skeleton(name));
    }
    for (int32_t i = 0; i < BottleCount; ++i) {
        platform::GameObject* bottle = Bottle(i);
        if (!bottle) continue;
        // Tweens are stopped before scale and position are restored, as a running one would
        // overwrite them on its next step.
        if (platform::TweenManager* tweens = BattleTweens::Manager()) tweens->killTarget(&bottle->transform());
        bottle->SetActive(true);
        bottle->transform().SetLocalScale(platform::Vector3::One());
        bottle->transform().SetLocalPosition({});
        ElementParts::ClearState(bottle->GetComponent<platform::SkeletonPlayer>());
    }
    SetSortingOrder(static_cast<int32_t>(BattleOrderInLayer::Bowling));
    ElementParts::SetActive(part("box_front_clear"), false);
    SetChildOffset({});
}

}  // namespace ElementItem
