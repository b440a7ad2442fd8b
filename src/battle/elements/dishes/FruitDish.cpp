/*
 * Draws the dish and plays the loss of its fruits. create restores a pooled object to its starting
 * look and records the item's level in curLevels; a later hit reaches clear, which compares that
 * record with the item's new level and splits the difference into single-fruit steps. Each step
 * shakes the remaining fruits and the box, then flies one fruit to the mission icon through
 * flyFruit, or just hides it in nightmare mode. Delayed callbacks hold references and look the
 * control or battle up again, because either may be gone when they run.
 */
#include "battle/elements/dishes/FruitDish.h"

#include "battle/elements/candies/ElementViewParts.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/elements/kinds/ItemMultiLink.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;

namespace {

constexpr int32_t kClearSound = 90;

struct FruitPlace {
    platform::Vector3 position;
    BattleOrderInLayer order;
};

// Entry k - 1 belongs to the child named fruit_k, so the order of the rows matters.
constexpr FruitPlace kFruits[ElementFruitDishControl::FruitCount] = {
    {{-0.529f, 0.712f, 0.0f}, BattleOrderInLayer::FruitDish_1}, {{0.428f, 0.705f, 0.0f}, BattleOrderInLayer::FruitDish_2},
    {{-0.025f, 0.542f, 0.0f}, BattleOrderInLayer::FruitDish_3}, {{-0.693f, 0.157f, 0.0f}, BattleOrderInLayer::FruitDish_4},
    {{0.573f, 0.176f, 0.0f}, BattleOrderInLayer::FruitDish_5},  {{-0.05f, -0.095f, 0.0f}, BattleOrderInLayer::FruitDish_6},
    {{-0.516f, -0.46f, 0.0f}, BattleOrderInLayer::FruitDish_7}, {{0.441f, -0.441f, 0.0f}, BattleOrderInLayer::FruitDish_8},
};

platform::GameObject* fruitSprite(platform::GameObject* fruit) { return fruit ? ElementParts::Child(fruit, "fruit") : nullptr; }

}  // namespace

// Fruits leave in rising number as the level falls. From 8 to 6 the steps are: fruit 1 leaves
// while 2 to 8 shake, then fruit 2 leaves while 3 to 8 shake. The step at level 1 sends fruit 8
// and shakes none. before must not exceed FruitCount, or the numbers would start below 1; if after
// is not lower than before, the list is empty.
std::vector<ElementFruitDishControl::FruitStep> ElementFruitDishControl::StepsOf(int32_t before, int32_t after) {
    std::vector<FruitStep> steps;
    for (int32_t level = before; level > after && level > 0; --level) {
        FruitStep step;
        step.leaving = FruitCount + 1 - level;
        for (int32_t staying = FruitCount + 2 - level; staying <= FruitCount; ++staying) step.shaking.push_back(staying);
        steps.push_back(std::move(step));
    }
    return steps;
}

// b steps away from the fruit by half a tile across and a quarter tile up or down: right and up
// for a target on the right, left and down for one on the left. With equal x, b stays at the
// start. c is the midpoint of b and the target, shifted by the amount below.
std::vector<platform::Vector3> ElementFruitDishControl::FlightPath(platform::Vector3 from, platform::Vector3 target) {
    const float width = MatchConfig::Cof_TileWidth, height = MatchConfig::Cof_TileHeight;
    platform::Vector3 b = from;
    if (from.x > target.x) b = {from.x - 0.5f * width, from.y - 0.25f * height, from.z};
    if (from.x < target.x) b = {from.x + 0.5f * width, from.y + 0.25f * height, from.z};
    // Half a tile width on both coordinates, as the curve was drawn.
    const platform::Vector3 c{(target.x + b.x) / 2.0f + 0.5f * width, (target.y + b.y) / 2.0f + 0.5f * width, 0.0f};
    return {from, b, c, target};
}

const int32_t* ElementFruitDishControl::CurLevel(platform::GameObject* object) const {
    const auto found = curLevels.find(object);
    return found == curLevels.end() ? nullptr : &found->second;
}

platform::GameObject* ElementFruitDishControl::create(const std::shared_ptr<ItemBase>& item) {
    if (!item) return nullptr;
    // The dish is drawn once, from its real cell, over its four cells.
    if (const auto* part = dynamic_cast<const ItemMultiLink*>(item.get()); part && !part->isReality()) return nullptr;
    platform::GameObject* object = BattlePoolManager::getInstance().spwanFruitDish();
    if (!object) return nullptr;
    // A fruit flight moved fruits away and raised their orders: every use starts from the table.
    ElementParts::SetSortingOrder(ElementParts::Child(object, "box_main"), static_cast<int32_t>(BattleOrderInLayer::FruitDish));
    ElementParts::SetSortingOrder(ElementParts::Child(object, "box_main/box_front"), static_cast<int32_t>(BattleOrderInLayer::FruitDish_Front));
    for (int32_t k = 1; k <= FruitCount; ++k) {
        platform::GameObject* fruit = ElementParts::Child(object, FruitName(k));
        if (!fruit) continue;
        fruit->transform().SetLocalPosition(kFruits[k - 1].position);
        fruit->transform().SetLocalScale(platform::Vector3::One());
        ElementParts::SetSortingOrder(fruitSprite(fruit), static_cast<int32_t>(kFruits[k - 1].order));
    }
    ElementParts::PlayState(ElementParts::AnimatorAt(object, "box_main"), "stay");
    viewObject(object, item->ItemLevel());
    // Replaces any level an earlier use of the same pooled object left behind; clear ignores a
    // dish without a record.
    UpdateCurLevel(object, item->ItemLevel());
    return object;
}

void ElementFruitDishControl::viewObject(platform::GameObject* object, int32_t level) {
    if (!object) return;
    object->SetName("FruitDish");
    // The highest numbers stay longest: at level 3 the test holds for k = 6, 7 and 8, while k = 5
    // gives 3 > 3 and is hidden. This matches the leaving order in StepsOf.
    for (int32_t k = 1; k <= FruitCount; ++k) ElementParts::SetActive(ElementParts::Child(object, FruitName(k)), level > FruitCount - k);
}

ElementFruitDishControl::ElementFruitDishControl() { onHit<&ElementFruitDishControl::hit>(ItemType_FruitDish); }

// The item already carries its level after the hit, so the recorded level is the only source for
// how many fruits were lost.
void ElementFruitDishControl::clear(const ItemBase& item) {
    BattleManager* battle = BattleManager::getInstance();
    platform::GameObject* dish = battle ? battle->getElementObject(item.ObjUUID()) : nullptr;
    const auto recorded = dish ? curLevels.find(dish) : curLevels.end();
    if (recorded == curLevels.end()) return;
    const int32_t before = recorded->second, after = item.ItemLevel();
    // Stored before the comparison: a second hit at the same level then finds nothing to do, and a
    // raised level becomes the new baseline.
    recorded->second = after;
    if (after >= before) return;
    const uint64_t id = item.ObjUUID();
    for (const FruitStep& step : StepsOf(before, after)) {
        std::vector<platform::GameObject*> shaking;
        for (int32_t number : step.shaking)
            if (platform::GameObject* fruit = ElementParts::Child(dish, FruitName(number))) shaking.push_back(fruit);
        PlayBottleShake(shaking);
        platform::Animator* box = ElementParts::AnimatorAt(dish, "box_main");
        // Fruit 8 is the last to leave, so this is true only for the step that brings the level to
        // 0.
        const bool emptied = step.leaving == FruitCount;
        ElementParts::PlayState(box, emptied ? "fruitdish_box_over" : "fruitdish_box_shake");
        if (emptied) {
            const SpawnedRef spawn(dish);
            ElementParts::After(kLeaveDelay, false, [spawn, id] {
                // If the reference no longer yields the dish, neither the release nor the removal
                // by id takes place.
                if (!spawn.Get()) return;
                spawn.Release();
                if (BattleManager* current = BattleManager::getInstance()) current->removeElementObject(id);
            });
        }
        // Nightmare mode has no flight and no mission report from here. The fruits are hidden at
        // once, except at level 0, where the whole dish is about to be removed.
        if (ElementParts::IsNightmare()) {
            if (after > 0) viewObject(dish, after);
            continue;
        }
        flyFruit(dish, ElementParts::Child(dish, FruitName(step.leaving)), after);
    }
}

// The mission report is made even when the fruit child is missing, so progress does not depend on
// the drawing. Otherwise it waits for the end of the flight.
void ElementFruitDishControl::flyFruit(platform::GameObject* dish, platform::GameObject* fruit, int32_t levelAfter) {
    const platform::Vector3 target = ElementParts::MissionTarget(Mission_FruitDish);
    ElementParts::PlaySound(kClearSound);
    ElementParts::OnceReport report(Mission_FruitDish, 1);
    if (!fruit) {
        report();
        return;
    }
    ElementParts::SetSortingOrder(fruitSprite(fruit), 1);
    std::vector<platform::Vector3> path = FlightPath(fruit->transform().position(), target);
    path.erase(path.begin());  // the path starts where the fruit is
    const platform::ObjectRef<platform::GameObject> dishRef(dish);
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        platform::PathOptions options;
        options.lockZ = true;
        auto flight = platform::pathTo(tweens, fruit->transform(), path, kFlightTime, options);
        flight->setEase(platform::Ease::InQuart);
        flight->onComplete([report, dishRef, levelAfter]() mutable {
            report();
            // At level 0 the delayed call in clear removes the dish, and kLeaveDelay (1.0) is
            // longer than kFlightTime (0.9). Above 0, viewObject hides the fruit that has landed.
            if (levelAfter <= 0) return;
            if (const auto control = currentInstance()) control->viewObject(dishRef.Get(), levelAfter);
        });
        return flight;
    });
}

void ElementFruitDishControl::PlayBottleShake(const std::vector<platform::GameObject*>& fruits) {
    // One batch shakes at a time. In a hit from 8 to 6 the first step counts 7 pending fruits, so
    // the second step's call returns here. An empty batch leaves the count at 0 and blocks
    // nothing.
    if (ani_played_count > 0) return;
    ani_played_count = static_cast<int32_t>(fruits.size());
    for (platform::GameObject* fruit : fruits) {
        const platform::ObjectRef<platform::GameObject> ref(fruit);
        ElementParts::After(ElementParts::RandomValue() * kShakeDelayMax, false, [ref] {
            ElementParts::PlayState(ElementParts::AnimatorAt(ref.Get(), "fruit"), "fruitdish_fruit_shake");
            // Counted down even if the fruit is gone; otherwise the count would stay above 0 and
            // block later shakes.
            if (const auto control = currentInstance()) --control->ani_played_count;
        });
    }
}
