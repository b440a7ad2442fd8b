/*
 * Sets up an ice box in the top slot that blocks swapping; normal matching of the piece is not
 * forbidden here, unlike under a fly.
 */
#include "engine/elements/kinds/ItemIceBox.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

ItemIceBox::ItemIceBox(int32_t level) : ItemBase(ItemType_IceBox, level) {
    ElementType(Ele_IceBox);
    OrderType(OrderType_Top);
    IsForbidPiecesSwap(true);
    EnableWithTransBoard = true;
    MatchBaseScore = MatchConfig::Cof_Score_ItemIceBox;
}

float ItemIceBox::itemMatchProcessTime() const { return MatchConfig::Cof_MatchTime_ItemIceBox; }

}  // namespace MatchThree
