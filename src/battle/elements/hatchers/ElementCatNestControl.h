#pragma once
// Cat nests: a skeletal template whose animation names tell the nest's level and whether a cat
// sits in it (the "_qiu" forms); cats have no object of their own and show through the nest's
// animations and, when caught, a flight to the cat mission.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "battle/elements/ElementViewControl.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class ItemBase;
class ItemCatNest;
class MsgMissionUpdate;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

class ElementCatNestControl final : public ElementViewControl<ElementCatNestControl> {
public:
    enum class CatNestState : int32_t { Breath = 0, Match = 1, CatAppear = 2 };

    ElementCatNestControl();
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    void gameOver() override;

    void SetCatNestState(platform::GameObject* object, const MatchThree::ItemCatNest& nest, CatNestState state,
                         std::function<void()> onComplete = nullptr);
    void OnItemMatch(platform::GameObject* object, const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel);
    // A caught cat flies from the cell to the cat mission and is reported there.
    void CollectMissionTarget(platform::Vector3 from);
    // The animation a state change shows.
    static std::string AnimationName(CatNestState state, int32_t level, bool withCat);

    const std::unordered_set<uint64_t>& NestWithCatHistory() const { return nestWithCatHistory; }
    const std::unordered_set<uint64_t>& NestOfCatFootprint() const { return nestOfCatFootprint; }

private:
    void catAppears(const MatchThree::MsgCatAppear& appear);
    void catsCollected(const MatchThree::MsgMissionUpdate& update);

    std::unordered_set<uint64_t> nestWithCatHistory;
    std::unordered_set<uint64_t> nestOfCatFootprint;
    std::unordered_map<uint64_t, platform::ObjectRef<platform::GameObject>> effects;
};
