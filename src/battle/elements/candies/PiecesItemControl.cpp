/*
 * Listens for piece matches and passes those of coins and shells to the item component on the
 * piece's board object, found by the piece's id. JoinBattle has to run first in a battle, as it
 * creates the listening controller.
 */
#include "battle/elements/candies/PiecesItemControl.h"

#include "battle/elements/candies/ElementViewParts.h"
#include "battle/elements/candies/PiecesCoin.h"
#include "battle/elements/candies/PiecesShell.h"
#include "battle/view/BattleManager.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "platform/core/GameObject.h"

using namespace MatchThree;

ElementPiecesItemControl::ElementPiecesItemControl() { on<&ElementPiecesItemControl::matched>(Msg_PiecesMatch); }

void ElementPiecesItemControl::JoinBattle() {
    BattleManager* battle = BattleManager::getInstance();
    // An existing instance means that the battle has already been joined, so repeated calls add
    // nothing.
    if (!battle || currentInstance()) return;
    battle->addControler(getInstance());
}

void ElementPiecesItemControl::matched(const MsgPiecesMatch& match) {
    if (!match.matchedPieces) return;
    BattleManager* battle = BattleManager::getInstance();
    const std::shared_ptr<Pieces> pieces = match.matchedPieces;
    if (pieces->PiecesType != PiecesType_Coin && pieces->PiecesType != PiecesType_Shell) return;
    platform::GameObject* object = battle->getElementObject(pieces->ObjUUID());
    if (!object) return;
    if (auto* coin = object->GetComponent<ElementItem::PiecesCoin>()) coin->OnItemMatch(pieces, object);
    if (auto* shell = object->GetComponent<ElementItem::PiecesShell>())
        shell->OnItemMatch(pieces, pieces->isMatchStateNone() ? pieces->ItemLevel() : 0);
}
