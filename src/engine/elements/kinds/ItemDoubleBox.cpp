/*
 * Builds a one-level box at a given cell and leaves its policy entirely at the defaults.
 */
#include "engine/elements/kinds/ItemDoubleBox.h"

namespace MatchThree {

constinit const ItemPolicy ItemDoubleBox::Policy{};

ItemDoubleBox::ItemDoubleBox(int32_t column, int32_t row)
    : ItemPolicyBase(ItemType_DoubleBox, Ele_DoubleBox, 1, Policy) {
    Column = column;
    Row = row;
}

}  // namespace MatchThree
