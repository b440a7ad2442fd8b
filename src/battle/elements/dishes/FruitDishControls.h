#pragma once
// Fruit dishes, transmit doors, gift pieces (the gift view has no kind of its own; it follows gift pieces) and potions.

#include "battle/elements/ElementViewControl.h"

class ElementFruitDishControl final : public ElementViewControl<ElementFruitDishControl> {
public:
    ElementFruitDishControl() : ElementViewControl({{MatchThree::ItemType_FruitDish, "FruitDish", "element_fruitdish", BattleOrderInLayer::FruitDish}}) {}
};

class ElementDoorControl final : public ElementViewControl<ElementDoorControl> {
public:
    ElementDoorControl() : ElementViewControl({{MatchThree::ItemType_Transmit, "Door", "element_door", BattleOrderInLayer::Door}}, false) {}
};

class ElementGiftControl final : public BattleController<ElementGiftControl> {};

class ElementPotionControl final : public ElementViewControl<ElementPotionControl> {
public:
    ElementPotionControl() : ElementViewControl({{MatchThree::ItemType_Potion, "Potion", "element_potion", BattleOrderInLayer::Potion}}) {}
};
