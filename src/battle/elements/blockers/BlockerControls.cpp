#include "battle/elements/blockers/BlockerControls.h"

#include "battle/view/BattleManager.h"
#include "engine/elements/kinds/ItemIceBox.h"
#include "engine/foundation/Pieces.h"
#include "engine/turn/GameDirector.h"
#include "platform/core/GameObject.h"

platform::GameObject* ElementIceBoxControl::create(const std::shared_ptr<MatchThree::ItemBase>& item) {
    platform::GameObject* object = ElementSpriteView::create(item);
    BattleManager* battle = BattleManager::getInstance();
    if (!object || !battle) return object;
    const auto* box = dynamic_cast<const MatchThree::ItemIceBox*>(item.get());
    std::shared_ptr<MatchThree::Pieces> pieces = box ? box->AttachPieces : nullptr;
    if (!pieces)
        if (auto* director = MatchThree::GameDirector::getInstanceIfExists()) pieces = director->piecesAtColumnRow(item->Column, item->Row);
    platform::GameObject* holder = pieces ? battle->getElementObject(pieces->ObjUUID()) : nullptr;
    object->SetParent(holder ? holder : battle->ElementRootObject.Get(), false);
    object->transform().SetLocalPosition({});
    return object;
}
