#pragma once
// Sprite-per-level blockers: ice cakes, snow, wood boxes, hard stones, ice bricks, ice boxes, fences and bears under ice.

#include <memory>

#include "battle/elements/ElementViewControl.h"

namespace MatchThree {
class ItemBase;
}  // namespace MatchThree

class ElementIceCakeControl final : public ElementViewControl<ElementIceCakeControl> {
public:
    ElementIceCakeControl() : ElementViewControl({{MatchThree::ItemType_IceCake, "IceCake", "element_ice_cake", BattleOrderInLayer::IceCake}}) {}
};

class ElementSnowControl final : public ElementViewControl<ElementSnowControl> {
public:
    ElementSnowControl() : ElementViewControl({{MatchThree::ItemType_Snow, "Snow", "element_snow", BattleOrderInLayer::Snow}}) {}
};

class ElementWoodBoxControl final : public ElementViewControl<ElementWoodBoxControl> {
public:
    ElementWoodBoxControl() : ElementViewControl({{MatchThree::ItemType_WoodBox, "WoodBox", "element_woodbox", BattleOrderInLayer::WoodBox}}) {}
};

class ElementHardStoneControl final : public ElementViewControl<ElementHardStoneControl> {
public:
    ElementHardStoneControl() : ElementViewControl({{MatchThree::ItemType_HardStone, "HardStone", "element_hardstone", BattleOrderInLayer::HardStone}}) {}
};

class ElementIceBrickControl final : public ElementViewControl<ElementIceBrickControl> {
public:
    ElementIceBrickControl() : ElementViewControl({{MatchThree::ItemType_IceBrick, "IceBrick", "element_icebrick", BattleOrderInLayer::IceBrick}}) {}
};

class ElementIceBoxControl final : public ElementViewControl<ElementIceBoxControl> {
public:
    ElementIceBoxControl() : ElementViewControl({{MatchThree::ItemType_IceBox, "IceBox", "element_icebox", BattleOrderInLayer::IceBox}}) {}
    // The ice box rides on its piece: its object goes under the piece's object.
    platform::GameObject* create(const std::shared_ptr<MatchThree::ItemBase>& item);
};

class ElementFenceControl final : public ElementViewControl<ElementFenceControl> {
public:
    ElementFenceControl() : ElementViewControl({{MatchThree::ItemType_Fence, "Fence", "element_fence", BattleOrderInLayer::Fence}}) {}
};

class ElementBearBottomIceControl final : public ElementViewControl<ElementBearBottomIceControl> {
public:
    ElementBearBottomIceControl() : ElementViewControl({{MatchThree::ItemType_BearBottomIce, "BearBottomIce", "element_bear", BattleOrderInLayer::BearBottomIce}}) {}
};
