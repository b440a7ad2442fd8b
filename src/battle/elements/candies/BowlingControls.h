/*
 * Each controller only hands its ElementViewControl base one row, made of the item type, two name
 * strings and a sorting order, and adds no behaviour of its own. Black candy uses the Pieces
 * order; the other two have their own.
 */
#pragma once
// Black candy, bowling and jelly cake.

#include "battle/elements/ElementViewControl.h"

class ElementBlackCandyControl final : public ElementViewControl<ElementBlackCandyControl> {
public:
    ElementBlackCandyControl() : ElementViewControl({{MatchThree::ItemType_BlackCandy, "BlackCandy", "element_blackcandy", BattleOrderInLayer::Pieces}}) {}
};

class ElementBowlingControl final : public ElementViewControl<ElementBowlingControl> {
public:
    ElementBowlingControl() : ElementViewControl({{MatchThree::ItemType_Bowling, "Bowling", "element_bowling", BattleOrderInLayer::Bowling}}) {}
};

class ElementJellyCakeControl final : public ElementViewControl<ElementJellyCakeControl> {
public:
    ElementJellyCakeControl() : ElementViewControl({{MatchThree::ItemType_JellyCake, "JellyCake", "element_jellycake", BattleOrderInLayer::Jelly_Cake}}) {}
};
