/*
 * Wears a candy down to 0 without starting its match there: unlike the base hit, this one leaves
 * the match state alone.
 */
#include "engine/elements/kinds/ItemBlackCandy.h"

#include <algorithm>

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

constinit const ItemPolicy ItemBlackCandy::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .effectRoundMatch = EffectRoundRule::ColourBombOnly,
    .breakJamSpread = true,
    .fishTargetWhileIdle = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemBlackCandy; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemBlackCandy; },
};

ItemBlackCandy::ItemBlackCandy(int32_t level) : ItemPolicyBase(ItemType_BlackCandy, Ele_BlackCandy, level, Policy) {}

bool ItemBlackCandy::itemMatchDecreaseLevel(int32_t decreaseLevel, const std::shared_ptr<MatchInfoDef>&) {
    if (ItemLevel() <= 0) return false;
    // A hit of 3 on level 2 ends at 0, not -1.
    ItemLevel(std::max(0, ItemLevel() - decreaseLevel));
    // Only a candy with levels left gets recovery time; at 0 further hits return false.
    if (ItemLevel() > 0) itemIntoMatchRecover();
    return true;
}

}  // namespace MatchThree
