/*
 * Gives scene objects to the elements that come out of an opened gift. opened works out each
 * element's board position when the message arrives and schedules one delayed call per element;
 * appear then creates the object, parents it, places it and registers it under the element's id.
 */
#include "battle/elements/dishes/Gift.h"

#include <vector>

#include "battle/elements/ElementControl.h"
#include "battle/elements/candies/ElementViewParts.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/pieces/PiecesObjectControl.h"
#include "engine/foundation/BlockBase.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/GameObject.h"

using namespace MatchThree;

namespace {

// Registration comes last and the lookup first, so an element that gained an object during the
// delay is not drawn twice.
void appear(const std::shared_ptr<BlockBase>& element, platform::Vector3 point) {
    BattleManager* battle = BattleManager::getInstance();
    if (!battle || !element || battle->getElementObject(element->ObjUUID())) return;  // drawn already
    platform::GameObject* object = ElementControl::getInstance()->createElement(element);
    if (!object) return;
    object->SetParent(battle->ElementRootObject.Get(), false);
    object->transform().SetLocalPosition(point);
    // Only pieces that PiecesObjectControl does not count as its items get the common pieces order
    // here.
    if (element->BlockType == Block_Pieces && !PiecesObjectControl::getInstance()->IsPiecesItem(element->ObjUUID()))
        BattleUtils::SetSpriteSortingOrder(object, BattleOrderInLayer::Pieces);
    battle->setElementObject(element->ObjUUID(), object);
}

}  // namespace

void ElementGiftControl::opened(const MsgGiftPiecesMatch& gift) {
    const GameDirector* director = GameDirector::getInstanceIfExists();
    if (!director) return;
    for (const auto& element : gift.newCreateList) {
        if (!element) continue;
        const MatchVec2 cell = director->pointForColumnRow(element->Column, element->Row);
        // Captured by value: the shared pointer keeps the element alive through the delay, and the
        // position stays the one computed now.
        const platform::Vector3 point{cell.x, cell.y, 0.0f};
        // Its own delayed call: the contents appear whether or not the engine posts anything more.
        ElementParts::After(kAppearDelay, true, [element, point] { appear(element, point); });
    }
}
