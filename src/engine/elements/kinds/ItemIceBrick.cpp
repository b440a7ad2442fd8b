/*
 * Describes an ice brick through a policy that locks the piece below it and lets hits arrive from
 * effects and from matches alongside.
 */
#include "engine/elements/kinds/ItemIceBrick.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

// Differs from honey in two fields: effects beside it count only under ColourBombOnly, and it
// carries a score of its own.
constinit const ItemPolicy ItemIceBrick::Policy{
    .slot = OrderType_Top,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .forbidDrop = true,
    .forbidSwap = true,
    .forbidNormalMatch = true,
    .overCover = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .effectRoundMatch = EffectRoundRule::ColourBombOnly,
    .breakJamSpread = true,
    .fishTargetWhileIdle = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemIceBrick; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemIceBrick; },
    .score = [] { return MatchConfig::Cof_Score_ItemIceBrick; },
};

ItemIceBrick::ItemIceBrick(int32_t level) : ItemPolicyBase(ItemType_IceBrick, Ele_IceBrick, level, Policy) {}

}  // namespace MatchThree
