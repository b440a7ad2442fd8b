/*
 * Defines popping candy by its policy row alone, with no hit rule overridden.
 */
#include "engine/elements/kinds/ItemPoppingCandy.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

// Of the effect matches in neighbour cells only MatchType_Color ones count, whereas a piece match
// beside it counts whatever its colour.
constinit const ItemPolicy ItemPoppingCandy::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .effectRoundMatch = EffectRoundRule::ColourBombOnly,
    .breakJamSpread = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemPoppingCandy; },
    .recoverTime = [] { return MatchConfig::Cof_MatchRecoverTime_PoppingCandy; },
};

ItemPoppingCandy::ItemPoppingCandy(int32_t level)
    : ItemPolicyBase(ItemType_PoppingCandy, Ele_PoppingCandy, level, Policy) {}

}  // namespace MatchThree
