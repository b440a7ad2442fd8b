#pragma once
// Jam laid under a cell. It sits in the cell's list of other elements, which hits never visit;
// the jam rules of the turn engine and the wipe-off skill act on it.

#include <cstdint>

#include "engine/elements/kinds/ItemPolicyBase.h"

namespace MatchThree {

class ItemJam : public ItemPolicyBase {
public:
    ItemJam(int32_t column, int32_t row);
    static const ItemPolicy Policy;
};

}  // namespace MatchThree
