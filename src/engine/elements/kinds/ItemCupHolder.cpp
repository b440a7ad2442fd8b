/*
 * Counts hits, not their strength: the size of a hit is ignored, so a hit of 3 on level 3 leaves
 * 2.
 */
#include "engine/elements/kinds/ItemCupHolder.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

// No fishTargetWhileIdle here: the class's own test also asks for a level above 0, since a holder
// can be idle at 0.
constinit const ItemPolicy ItemCupHolder::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .effectRoundMatch = EffectRoundRule::ColourBombOnly,
    .breakJamSpread = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemCupHolder; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemCupHolder; },
    .score = [] { return MatchConfig::Cof_Score_ItemCupHolder; },
};

ItemCupHolder::ItemCupHolder(int32_t level, int32_t groupID)
    : ItemPolicyBase(ItemType_CupHolder, Ele_CupHolder, level, Policy), GroupID(groupID) {}

bool ItemCupHolder::itemMatchDecreaseLevel(int32_t, const std::shared_ptr<MatchInfoDef>&) {
    if (ItemLevel() <= 0) return false;
    // A holder that reaches 0 is still idle, so it recovers too.
    return loseOneLevel();
}

}  // namespace MatchThree
