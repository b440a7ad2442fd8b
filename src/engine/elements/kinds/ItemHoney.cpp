/*
 * Describes honey through a policy that blocks dropping, swapping and normal matching of the piece
 * below.
 */
#include "engine/elements/kinds/ItemHoney.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

// Matching and recovery share one configured time. No score is given here, so that field keeps its
// default.
constinit const ItemPolicy ItemHoney::Policy{
    .slot = OrderType_Top,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .forbidDrop = true,
    .forbidSwap = true,
    .forbidNormalMatch = true,
    .overCover = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .effectRoundMatch = EffectRoundRule::Always,
    .breakJamSpread = true,
    .fishTargetWhileIdle = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemHoney; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemHoney; },
};

ItemHoney::ItemHoney(int32_t level) : ItemPolicyBase(ItemType_Honey, Ele_Honey, level, Policy) {}

}  // namespace MatchThree
