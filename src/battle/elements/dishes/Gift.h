#pragma once
// Gift pieces: when the engine opens a gift and puts new elements on its cell, this view gives
// them their scene objects a moment later, at the cell the engine named.

#include <memory>

#include "battle/elements/ElementViewControl.h"

class ElementGiftControl final : public ElementViewControl<ElementGiftControl> {
public:
    // Unscaled seconds between the gift's opening and its contents' objects.
    static constexpr float kAppearDelay = 0.048f;

    ElementGiftControl() { on<&ElementGiftControl::opened>(MatchThree::Msg_GiftPiecesMatch); }

private:
    void opened(const MatchThree::MsgGiftPiecesMatch& gift);
};
