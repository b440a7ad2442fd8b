/*
 * Both controllers consist of a constructor that passes ElementViewControl a single row: item
 * type, two name strings and the Pieces order they share. Hit handling is left to the base.
 */
#pragma once
// Popping candy and mail boxes.

#include "battle/elements/ElementViewControl.h"

class ElementPoppingCandyControl final : public ElementViewControl<ElementPoppingCandyControl> {
public:
    ElementPoppingCandyControl() : ElementViewControl({{MatchThree::ItemType_PoppingCandy, "PoppingCandy", "element_poppingcandy", BattleOrderInLayer::Pieces}}) {}
};

class ElementMailboxControl final : public ElementViewControl<ElementMailboxControl> {
public:
    ElementMailboxControl() : ElementViewControl({{MatchThree::ItemType_MailBox, "Mailbox", "element_mailbox", BattleOrderInLayer::Pieces}}) {}
};
