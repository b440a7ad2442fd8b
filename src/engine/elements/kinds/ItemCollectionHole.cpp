/*
 * Places an exit at level 0, at which the base hit handling returns false.
 */
#include "engine/elements/kinds/ItemCollectionHole.h"

namespace MatchThree {

ItemCollectionHole::ItemCollectionHole(int32_t column, int32_t row) : ItemBase(ItemType_CollectionHole, 0) {
    ElementType(Ele_CollectOut);
    Column = column;
    Row = row;
}

}  // namespace MatchThree
