/*
 * Shows a piece's sprite and keeps the callback that clears the piece until its level reaches 0.
 */
#include "battle/view/pieces/PiecesItemPlaceholder.h"

#include "battle/view/BattleCommon.h"
#include "battle/view/BattleUtils.h"
#include "engine/foundation/Pieces.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"

void PiecesItemPlaceholder::SetSortingOrder(int32_t sortingOrder) {
    for (auto* renderer : gameObject()->GetComponentsInChildren<platform::SpriteRenderer>(true)) renderer->SetSortingOrder(sortingOrder);
}

void PiecesItemPlaceholder::SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::Pieces>& item,
                                      ClearCallback clear) {
    // Reset comes first so that a reused component drops the callback of its former item.
    Reset();
    onItemClear = std::move(clear);
    if (itemObject && item && itemObject->GetComponent<platform::SpriteRenderer>())
        BattleUtils::SetSprite(itemObject, BattleCommon::GetPiecesSpriteName(item->PiecesType, item->getEffectType(), item->ItemLevel()));
}

void PiecesItemPlaceholder::OnItemMatch(const std::shared_ptr<MatchThree::Pieces>& item, int32_t curLevel) {
    if (curLevel > 0 || !onItemClear) return;
    // The callback is moved out and the member emptied before the call, so it fires once per
    // setup, and the callee may reset or set up this component again.
    const ClearCallback clear = std::move(onItemClear);
    onItemClear = nullptr;
    clear(this, item);
}
