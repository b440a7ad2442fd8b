/*
 * Describes a marshmallow net in the top slot through its policy. It forbids dropping and swapping
 * but not normal matching, and sets a match time without a recovery time.
 */
#include "engine/elements/kinds/ItemMarshmallowNet.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

constinit const ItemPolicy ItemMarshmallowNet::Policy{
    .slot = OrderType_Top,
    .ridesConveyor = true,
    .forbidDrop = true,
    .forbidSwap = true,
    .effectMatch = true,
    .fishTargetWhileIdle = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemMarshmallow_Net; },
    .score = [] { return MatchConfig::Cof_Score_ItemMarshmallow; },
};

ItemMarshmallowNet::ItemMarshmallowNet(int32_t level)
    : ItemPolicyBase(ItemType_Marshmallow_Net, Ele_Marshmallow_Net, level, Policy) {}

}  // namespace MatchThree
