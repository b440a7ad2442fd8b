/*
 * Declares four view controls that differ only in the entry each hands to ElementViewControl: an
 * item type, two names and a drawing order. They add no behaviour of their own.
 */
#pragma once
// Eggs, cat nests, mushrooms and lamps.

#include "battle/elements/ElementViewControl.h"

class ElementEggControl final : public ElementViewControl<ElementEggControl> {
public:
    ElementEggControl() : ElementViewControl({{MatchThree::ItemType_Egg, "Egg", "element_egg", BattleOrderInLayer::Egg}}) {}
};

class ElementCatNestControl final : public ElementViewControl<ElementCatNestControl> {
public:
    // Shares the Egg drawing order, so changing that order moves cat nests as well as eggs.
    ElementCatNestControl() : ElementViewControl({{MatchThree::ItemType_CatNest, "CatNest", "element_catnest", BattleOrderInLayer::Egg}}) {}
};

class ElementMushRoomControl final : public ElementViewControl<ElementMushRoomControl> {
public:
    ElementMushRoomControl() : ElementViewControl({{MatchThree::ItemType_Mushroom, "MushRoom", "element_mushroom", BattleOrderInLayer::MushRoom}}) {}
};

class ElementLampControl final : public ElementViewControl<ElementLampControl> {
public:
    ElementLampControl() : ElementViewControl({{MatchThree::ItemType_Lamp, "Lamp", "element_lamp", BattleOrderInLayer::Lamp}}) {}
};
