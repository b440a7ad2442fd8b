/*
 * Each class hands its base a single row that pairs an item type with two strings and a board
 * layer. The curtain and drill pass false both as template argument and as constructor argument,
 * while the collection creator leaves both at the base's defaults.
 */
#pragma once
// Curtains, drills and collection creators (the curtain and drill views are not on the bus).

#include "battle/elements/ElementViewControl.h"

class ElementCurtainControl final : public ElementViewControl<ElementCurtainControl, false> {
public:
    ElementCurtainControl() : ElementViewControl({{MatchThree::ItemType_Curtain, "Curtain", "element_curtain", BattleOrderInLayer::Curtain}}, false) {}
};

class ElementDrillControl final : public ElementViewControl<ElementDrillControl, false> {
public:
    ElementDrillControl() : ElementViewControl({{MatchThree::ItemType_Drill, "Drill", "element_drill", BattleOrderInLayer::Drill}}, false) {}
};

class EelementCollectionCreatorControl final : public ElementViewControl<EelementCollectionCreatorControl> {
public:
    EelementCollectionCreatorControl() : ElementViewControl({{MatchThree::ItemType_CollectionCreator, "CollectionCreator", "element_collection_creator", BattleOrderInLayer::CollectionCreator}}) {}
};
