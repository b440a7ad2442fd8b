#pragma once
// The item component of coin and shell pieces until their own components exist: it shows the
// piece's sprite and takes its sorting order; the piece leaves through the board sweep.

#include "battle/elements/ElementItem.h"

namespace MatchThree {
class Pieces;
}  // namespace MatchThree

class PiecesItemPlaceholder final : public ElementItem::IElementItem<PiecesItemPlaceholder, MatchThree::Pieces> {
public:
    void SetSortingOrder(int32_t sortingOrder) override;
    void SetupItem(platform::GameObject* itemObject, const std::shared_ptr<MatchThree::Pieces>& item, ClearCallback onItemClear) override;
    // A level of 0 or less clears at once.
    void OnItemMatch(const std::shared_ptr<MatchThree::Pieces>& item, int32_t curLevel) override;
    void Reset() override { onItemClear = nullptr; }

private:
    ClearCallback onItemClear;
};
