#pragma once
// Honey, honey bears, jam and cup holders.

#include <memory>

#include "battle/elements/ElementViewControl.h"
#include "platform/core/Vector.h"

namespace MatchThree {
class ItemBase;
}  // namespace MatchThree

class ElementHoneyControl final : public ElementViewControl<ElementHoneyControl> {
public:
    ElementHoneyControl() : ElementViewControl({{MatchThree::ItemType_Honey, "Honey", "element_honey", BattleOrderInLayer::Honey_1}}) {}
};

class ElementHoneyBearControl final : public ElementViewControl<ElementHoneyBearControl> {
public:
    ElementHoneyBearControl() : ElementViewControl({{MatchThree::ItemType_BearInHoney, "HoneyBear", "element_honeybear", BattleOrderInLayer::HoneyBear}}) {}
};

class ElementJamControl final : public ElementViewControl<ElementJamControl> {
public:
    ElementJamControl() : ElementViewControl({{MatchThree::ItemType_Jam, "Jam", "element_jam", BattleOrderInLayer::Jam}}) {}
    // Jam is drawn only through the positional form; the position is the caller's to apply.
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item, platform::Vector3) { return ElementSpriteView::create(item); }
};

class ElementCupHolderControl final : public ElementViewControl<ElementCupHolderControl> {
public:
    ElementCupHolderControl() : ElementViewControl({{MatchThree::ItemType_CupHolder, "CupHolder", "element_cupholder", BattleOrderInLayer::CupHolder}}) {}
};
