/*
 * Gives white chocolate its own item type and element with ItemChocolate's policy.
 */
#include "engine/elements/ItemWhiteChoc.h"

#include "engine/elements/ItemChocolate.h"

namespace MatchThree {

ItemWhiteChoc::ItemWhiteChoc(int32_t level)
    : ItemPolicyBase(ItemType_WhiteChoc, Ele_WhiteChoc, level, ItemChocolate::Policy) {}

}  // namespace MatchThree
