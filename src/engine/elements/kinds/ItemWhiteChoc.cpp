/*
 * Builds white chocolate on ItemChocolate's policy, so a change there alters both kinds.
 */
#include "engine/elements/kinds/ItemWhiteChoc.h"

#include "engine/elements/kinds/ItemChocolate.h"

namespace MatchThree {

ItemWhiteChoc::ItemWhiteChoc(int32_t level)
    : ItemPolicyBase(ItemType_WhiteChoc, Ele_WhiteChoc, level, ItemChocolate::Policy) {}

}  // namespace MatchThree
