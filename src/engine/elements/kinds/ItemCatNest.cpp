/*
 * Sets up a nest that can be hit by effects on its cell and by chains or colour-bomb effects
 * beside it. Its match and its recovery take the same time.
 */
#include "engine/elements/kinds/ItemCatNest.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

constinit const ItemPolicy ItemCatNest::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .effectRoundMatch = EffectRoundRule::ColourBombOnly,
    .breakJamSpread = true,
    .fishTargetWhileIdle = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemCatNest; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemCatNest; },
    .score = [] { return MatchConfig::Cof_Score_ItemCatNest; },
};

// ExistCat is only stored here; no policy answer depends on it.
ItemCatNest::ItemCatNest(int32_t level, bool existCat)
    : ItemPolicyBase(ItemType_CatNest, Ele_CatNest, level, Policy), ExistCat(existCat) {}

}  // namespace MatchThree
