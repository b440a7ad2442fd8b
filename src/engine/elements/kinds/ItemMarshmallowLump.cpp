/*
 * Describes a marshmallow lump in the bottom slot through its policy. It sets a recovery time but
 * no match time, and it does not hold the piece above.
 */
#include "engine/elements/kinds/ItemMarshmallowLump.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

constinit const ItemPolicy ItemMarshmallowLump::Policy{
    .slot = OrderType_Bottom,
    .ridesConveyor = true,
    .effectMatch = true,
    .fishTargetWhileIdle = true,
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemMarshmallow_Lump; },
    .score = [] { return MatchConfig::Cof_Score_ItemMarshmallow; },
};

ItemMarshmallowLump::ItemMarshmallowLump(int32_t level)
    : ItemPolicyBase(ItemType_Marshmallow_Lump, Ele_Marshmallow_Lump, level, Policy) {}

}  // namespace MatchThree
