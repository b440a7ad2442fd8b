#pragma once
// Mushrooms: a frame-animation template (its animator on a child of the root) that idles by
// level, turns over on each hit and, when the engine matches all mushrooms together, vanishes
// and goes back to the pool.

#include <cstdint>
#include <memory>

#include "battle/elements/ElementViewControl.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace MatchThree {
class ItemBase;
}  // namespace MatchThree

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

class ElementMushRoomControl final : public ElementViewControl<ElementMushRoomControl> {
public:
    ElementMushRoomControl();
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    void viewObject(platform::GameObject* object, int32_t level);

    // The template's animator, on a child of its root.
    static platform::Animator* AnimatorOf(platform::GameObject* object);

private:
    void hit(const std::shared_ptr<MatchThree::ItemBase>& item);
    void wholeMatched(const MatchThree::MsgMushroomWholeMatch& whole);
    void turnOver(platform::GameObject* object);
    void vanish(platform::GameObject* object, uint64_t id);
    // Waits until the turn-over has played once, then puts the mushroom back at its resting order.
    static platform::Routine restWhenTurned(platform::ObjectRef<platform::Animator> animator);
    // Waits until the vanish has played (or the animator has left it), then gives the mushroom
    // back to the pool and takes it out of the element map.
    static platform::Routine despawnWhenVanished(platform::ObjectRef<platform::Animator> animator,
                                                  SpawnedRef root, uint64_t id);
};
