/*
 * Describes chocolate entirely by a policy table handed to the shared base, with no hit code of
 * its own.
 */
#include "engine/elements/kinds/ItemChocolate.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

// The times and the score are functions, so the settings are read when asked for and not frozen
// into this constant.
constinit const ItemPolicy ItemChocolate::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .effectRoundMatch = EffectRoundRule::Always,
    .breakJamSpread = true,
    .fishTargetWhileIdle = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemChocolate; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemChocolate; },
    .score = [] { return MatchConfig::Cof_Score_ItemChocolate; },
};

ItemChocolate::ItemChocolate(int32_t level) : ItemPolicyBase(ItemType_Chocolate, Ele_Chocolate, level, Policy) {}

}  // namespace MatchThree
