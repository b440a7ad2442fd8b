/*
 * Describes snow by its policy row alone; ItemPolicyBase turns that row into the answers.
 */
#include "engine/elements/kinds/ItemSnowCake.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

// The score is called once, at construction, while the two times are looked up at each query and
// share one setting.
constinit const ItemPolicy ItemSnowCake::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .effectMatch = true,
    .piecesRoundMatch = true,
    .effectRoundMatch = EffectRoundRule::ColourBombOnly,
    .breakJamSpread = true,
    .fishTargetWhileIdle = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemSnowCake; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemSnowCake; },
    .score = [] { return MatchConfig::Cof_Score_ItemSnowCake; },
};

ItemSnowCake::ItemSnowCake(int32_t level) : ItemPolicyBase(ItemType_Snow, Ele_Snow, level, Policy) {}

}  // namespace MatchThree
