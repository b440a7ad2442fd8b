/*
 * Sets up a machine at level 1 that fills its cell and may ride a conveyor; its policy switches on
 * no hits and gives no score.
 */
#include "engine/elements/kinds/ItemChocMachine.h"

namespace MatchThree {

constinit const ItemPolicy ItemChocMachine::Policy{
    .slot = OrderType_Pieces,
    .occupyTerrain = true,
    .ridesConveyor = true,
    .breakJamSpread = true,
};

ItemChocMachine::ItemChocMachine(int32_t column, int32_t row)
    : ItemPolicyBase(ItemType_ChocMachine, Ele_ChocMachine, 1, Policy) {
    Column = column;
    Row = row;
}

}  // namespace MatchThree
