/*
 * Covers a piece with a fly whose response to a hit depends on its level: below 2 it loses the
 * level and starts matching, otherwise it is only marked to split.
 */
#include "engine/elements/kinds/ItemFly.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

ItemFly::ItemFly(int32_t level) : ItemBase(ItemType_Fly, level) {
    ElementType(Ele_Fly);
    OrderType(OrderType_Top);
    IsForbidPiecesSwap(true);
    IsForbidPiecesNormalMatch = true;
    EnableWithTransBoard = true;
    MatchBaseScore = MatchConfig::Cof_Score_ItemFly;
}

// Matches beside the fly reach it only below level 2; a higher one needs an effect.
bool ItemFly::itemNeedPiecesRoundMatch(PiecesType) const { return ItemLevel() < 2; }

bool ItemFly::itemNeedEffectRoundMatch(MatchTypeEnum matchType, PiecesType) const {
    return matchType == MatchType_Color && ItemLevel() < 2;
}

float ItemFly::itemMatchProcessTime() const { return MatchConfig::Cof_MatchTime_ItemFly; }

bool ItemFly::itemMatchDecreaseLevel(int32_t, const std::shared_ptr<MatchInfoDef>&) {
    // A fly already marked at level 2 or more refuses further hits, so a level 3 fly hit twice
    // stays at 3 with one mark.
    if (ItemLevel() <= 0 || (NeedBreakDown && ItemLevel() > 1)) return false;
    if (ItemLevel() < 2) {
        // One level whatever was asked; the fly never recovers.
        ItemLevel(ItemLevel() - 1);
        if (ItemLevel() <= 0) {
            MatchState = MatchState_Matching;
            MatchProcessTime = itemMatchProcessTime();
        }
    } else {
        NeedBreakDown = true;
    }
    return true;
}

}  // namespace MatchThree
