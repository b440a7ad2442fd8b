#include "battle/elements/candies/PiecesItemControl.h"

#include "battle/elements/candies/ElementViewParts.h"
#include "battle/elements/candies/PiecesCoin.h"
#include "battle/elements/candies/PiecesShell.h"
#include "battle/view/BattleManager.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "platform/core/GameObject.h"

using namespace MatchThree;

void ElementPiecesItemControl::JoinBattle() {
    BattleManager* battle = BattleManager::getInstance();
    if (!battle || currentInstance()) return;
    battle->addControler(getInstance());
}

void ElementPiecesItemControl::receiveMsg(MsgDispatchType type, const std::shared_ptr<MsgBase>& msg) {
    if (type != Msg_PiecesMatch || ElementParts::IsSkipBalance()) return;
    const auto* match = dynamic_cast<const MsgPiecesMatch*>(msg.get());
    BattleManager* battle = BattleManager::getInstance();
    if (!match || !match->matchedPieces || !battle) return;
    const std::shared_ptr<Pieces>& pieces = match->matchedPieces;
    if (pieces->PiecesType != PiecesType_Coin && pieces->PiecesType != PiecesType_Shell) return;
    platform::GameObject* object = battle->getElementObject(pieces->ObjUUID());
    if (!object) return;
    if (auto* coin = object->GetComponent<ElementItem::PiecesCoin>()) coin->OnItemMatch(pieces, object);
    if (auto* shell = object->GetComponent<ElementItem::PiecesShell>())
        shell->OnItemMatch(pieces, pieces->isMatchStateNone() ? pieces->ItemLevel() : 0);
}
