/*
 * Describes ice in the bottom slot through its policy, which sets neither occupyTerrain nor any
 * forbid flag, so the piece above is not held by it.
 */
#include "engine/elements/kinds/ItemIceCake.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

constinit const ItemPolicy ItemIceCake::Policy{
    .slot = OrderType_Bottom,
    .ridesConveyor = true,
    .effectMatch = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemIceCake; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemIceCake; },
    .score = [] { return MatchConfig::Cof_Score_ItemIceCake; },
};

ItemIceCake::ItemIceCake(int32_t level) : ItemPolicyBase(ItemType_IceCake, Ele_Ice, level, Policy) {}

}  // namespace MatchThree
