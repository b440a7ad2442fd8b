/*
 * Sets up a bear in the pieces layer that fills its cell and may ride a conveyor, with no hit rule
 * switched on in its policy.
 */
#include "engine/elements/kinds/ItemBearInHoney.h"

#include "engine/foundation/MatchConfig.h"

namespace MatchThree {

constinit const ItemPolicy ItemBearInHoney::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .score = [] { return MatchConfig::Cof_Score_BearInHoney; },
};

ItemBearInHoney::ItemBearInHoney(int32_t level)
    : ItemPolicyBase(ItemType_BearInHoney, Ele_BearInHoney, level, Policy) {}

}  // namespace MatchThree
