#pragma once
// Brings the hits of coin and shell pieces to their items: a matched coin flies off, a shell
// shows the level it kept (0 when it is cleared). The items ignore a repeated call, so the match
// view may call them for the same hit too. It joins a battle (the bus and the controller list)
// when the battle's first coin or shell is drawn.

#include <memory>

#include "battle/view/BattleManagerBase.h"

class ElementPiecesItemControl final : public BattleController<ElementPiecesItemControl> {
public:
    // Makes the controller of the current battle and adds it to the battle's list, once.
    static void JoinBattle();
    void receiveMsg(MatchThree::MsgDispatchType type, const std::shared_ptr<MatchThree::MsgBase>& msg) override;
};
