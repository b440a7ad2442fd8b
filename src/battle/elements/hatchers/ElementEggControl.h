#pragma once
// Eggs: a skeletal template whose animations run through four stages (a to d) as hits take the
// egg down; when the engine hatches it, bullets fly from the egg to the pieces it turns into
// new ones, which change their look as the bullets burst.

#include <cstdint>
#include <memory>

#include "battle/elements/ElementViewControl.h"

namespace MatchThree {
class ItemBase;
class MsgItemEggBrood;
}  // namespace MatchThree

namespace platform {
class GameObject;
}  // namespace platform

class ElementEggControl final : public ElementViewControl<ElementEggControl> {
public:
    // Seconds after the hatch message: the bullets land, the pieces change, the bullets go.
    static constexpr float kBulletFlyTime = 0.64f;
    static constexpr float kPiecesChangeTime = 1.0f;
    static constexpr float kBulletGoneTime = 1.4f;

    ElementEggControl();
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
    // Levels 3 to 0 show stages a to d; other levels change nothing.
    void viewObject(platform::GameObject* object, int32_t level, bool withParticle);

private:
    void hit(const std::shared_ptr<MatchThree::ItemBase>& item);
    void hatch(const MatchThree::MsgItemEggBrood& brood);
};
