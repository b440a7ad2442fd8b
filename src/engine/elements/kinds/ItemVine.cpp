/*
 * Gives the vine its fixed answers as a constant policy table and passes that table to the shared
 * base class.
 */
#include "engine/elements/kinds/ItemVine.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

// Times and score are lambdas, so the config is read when asked.
constinit const ItemPolicy ItemVine::Policy{
    .slot = OrderType_Top,
    .ridesConveyor = true,
    .forbidDrop = true,
    .forbidSwap = true,
    .effectMatch = true,
    .fishTargetWhileIdle = true,
    .processTime = [] { return MatchConfig::Cof_MatchTime_ItemVine; },
    .recoverTime = [] { return MatchConfig::Cof_MatchTime_ItemVine; },
    .score = [] { return MatchConfig::Cof_Score_ItemVine; },
};

ItemVine::ItemVine(int32_t level) : ItemPolicyBase(ItemType_Vine, Ele_Vine, level, Policy) {}

}  // namespace MatchThree
