/*
 * Describes a hard stone through a constant policy handed to ItemPolicyBase, with no hit code of
 * its own.
 */
#include "engine/elements/kinds/ItemHardStone.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

// Times and score sit behind lambdas, so MatchConfig is read when they are called and the table
// can stay constant-initialised.
constinit const ItemPolicy ItemHardStone::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .effectMatch = true,
    .breakJamSpread = true,
    .fishTargetWhileIdle = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemHardStone; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemHardStone; },
    .score = [] { return MatchConfig::Cof_Score_ItemHardStone; },
};

ItemHardStone::ItemHardStone(int32_t level) : ItemPolicyBase(ItemType_HardStone, Ele_HardStone, level, Policy) {}

}  // namespace MatchThree
