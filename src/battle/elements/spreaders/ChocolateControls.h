#pragma once
// Chocolate, white chocolate, the chocolate machine and marshmallow.

#include <memory>

#include "battle/elements/ElementViewControl.h"

namespace MatchThree {
class ItemBase;
}  // namespace MatchThree

class ElementChocolateControl final : public ElementViewControl<ElementChocolateControl> {
public:
    ElementChocolateControl() : ElementViewControl({{MatchThree::ItemType_Chocolate, "Chocolate", "element_chocolate", BattleOrderInLayer::Chocolate}}) {}
};

class ElementWhiteChocControl final : public ElementViewControl<ElementWhiteChocControl> {
public:
    ElementWhiteChocControl() : ElementViewControl({{MatchThree::ItemType_WhiteChoc, "WhiteChoc", "element_whitechoc", BattleOrderInLayer::WhiteChoc}}) {}
};

class ElementChocolateMachineControl final : public ElementViewControl<ElementChocolateMachineControl> {
public:
    ElementChocolateMachineControl() : ElementViewControl({{MatchThree::ItemType_ChocMachine, "ChocolateMachine", "element_chocolate_machine", BattleOrderInLayer::ChocolateMachine}}, false) {}
};

class ElementMarshMallowControl final : public ElementViewControl<ElementMarshMallowControl> {
public:
    ElementMarshMallowControl()
        : ElementViewControl({{MatchThree::ItemType_Marshmallow_Lump, "MarshMallowLump", "element_marshmallow_lump", BattleOrderInLayer::MarshMallowLump},
                              {MatchThree::ItemType_Marshmallow_Net, "MarshMallowNet", "element_marshmallow_net", BattleOrderInLayer::MarshMallowNet}}) {}
    platform::GameObject* createLump(const std::shared_ptr<MatchThree::ItemBase>& item) { return create(item); }
    platform::GameObject* createNet(const std::shared_ptr<MatchThree::ItemBase>& item) { return create(item); }
};
