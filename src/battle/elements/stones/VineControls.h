/*
 * Declares three element controls that add no behaviour of their own: each constructor hands its
 * base class one row that joins an item type to two names and a drawing layer.
 */
#pragma once
// Vines, colour stones and safe boxes.

#include "battle/elements/ElementViewControl.h"

class ElementVineControl final : public ElementViewControl<ElementVineControl> {
public:
    ElementVineControl() : ElementViewControl({{MatchThree::ItemType_Vine, "Vine", "element_vine", BattleOrderInLayer::Vine}}) {}
};

class ElementColorStoneControl final : public ElementViewControl<ElementColorStoneControl> {
public:
    ElementColorStoneControl() : ElementViewControl({{MatchThree::ItemType_ColourStone, "ColorStone", "element_colorstone", BattleOrderInLayer::ColourStone}}) {}
};

class ElementSafeBoxControl final : public ElementViewControl<ElementSafeBoxControl> {
public:
    ElementSafeBoxControl() : ElementViewControl({{MatchThree::ItemType_SafeBox, "SafeBox", "element_safebox", BattleOrderInLayer::Pieces}}) {}
};
