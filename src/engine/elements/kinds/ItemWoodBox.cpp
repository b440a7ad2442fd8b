#include "engine/elements/kinds/ItemWoodBox.h"

#include "engine/elements/kinds/ItemSnowCake.h"

namespace MatchThree {

// The wood box has no settings of its own: it reads the snow's.
ItemWoodBox::ItemWoodBox(int32_t level) : ItemPolicyBase(ItemType_WoodBox, Ele_WoodBox, level, ItemSnowCake::Policy) {}

}  // namespace MatchThree
