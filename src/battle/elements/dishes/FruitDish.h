#pragma once
// Fruit dish: a 2 x 2 box of eight fruits. Each level the dish loses sends one fruit along a
// curve to the fruit-dish mission icon (the fruits still in the box shake), and at level 0 the
// box closes and leaves the board a second later.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/elements/ElementViewControl.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class ItemBase;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

class ElementFruitDishControl final : public ElementViewControl<ElementFruitDishControl> {
public:
    static constexpr int32_t FruitCount = 8;
    static constexpr float kShakeDelayMax = 0.2f;
    static constexpr float kFlightTime = 0.9f;
    static constexpr float kLeaveDelay = 1.0f;

    // One step of a hit: the fruit that leaves and those still in the dish after it.
    struct FruitStep {
        int32_t leaving = 0;
        std::vector<int32_t> shaking;
    };
    // The steps of a hit that takes the dish from level before to level after, in order.
    static std::vector<FruitStep> StepsOf(int32_t before, int32_t after);
    static std::string FruitName(int32_t number) { return "fruit_" + std::to_string(number); }
    // The four points of a fruit's flight from its world position to the target.
    static std::vector<platform::Vector3> FlightPath(platform::Vector3 from, platform::Vector3 target);

    ElementFruitDishControl();
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    // Shows the fruits a dish of that level still holds.
    void viewObject(platform::GameObject* object, int32_t level);
    void UpdateCurLevel(platform::GameObject* object, int32_t level) { curLevels[object] = level; }
    void clear(const MatchThree::ItemBase& item);
    void PlayBottleShake(const std::vector<platform::GameObject*>& fruits);

    int32_t PendingShakes() const { return ani_played_count; }
    const int32_t* CurLevel(platform::GameObject* object) const;

private:
    void hit(const std::shared_ptr<MatchThree::ItemBase>& item) { clear(*item); }
    void flyFruit(platform::GameObject* dish, platform::GameObject* fruit, int32_t levelAfter);

    std::unordered_map<platform::GameObject*, int32_t> curLevels;
    int32_t ani_played_count = 0;
};
