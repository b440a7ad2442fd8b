#pragma once
// Brings the hits of coin and shell pieces to their items: a matched coin flies off, a shell
// shows the level it kept (0 when it is cleared). The items ignore a repeated call, so the match
// view may call them for the same hit too. It joins a battle (the bus and the controller list)
// when the battle's first coin or shell is drawn.

#include <memory>

#include "battle/elements/ElementViewControl.h"

namespace MatchThree {
class MsgPiecesMatch;
}  // namespace MatchThree

class ElementPiecesItemControl final : public ElementViewControl<ElementPiecesItemControl> {
public:
    ElementPiecesItemControl();
    // Makes the controller of the current battle and adds it to the battle's list, once.
    static void JoinBattle();

private:
    void matched(const MatchThree::MsgPiecesMatch& match);
};
