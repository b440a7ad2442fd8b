/*
 * Builds one-level jam at a given cell, with a policy left at its defaults.
 */
#include "engine/elements/kinds/ItemJam.h"

namespace MatchThree {

constinit const ItemPolicy ItemJam::Policy{};

ItemJam::ItemJam(int32_t column, int32_t row) : ItemPolicyBase(ItemType_Jam, Ele_Jam, 1, Policy) {
    Column = column;
    Row = row;
}

}  // namespace MatchThree
