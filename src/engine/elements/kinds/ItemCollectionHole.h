#pragma once
// An exit cell: collectable pieces that come to rest on it are collected.

#include <cstdint>

#include "engine/elements/kinds/ItemBase.h"

namespace MatchThree {

class ItemCollectionHole : public ItemBase {
public:
    ItemCollectionHole(int32_t column, int32_t row);
};

}  // namespace MatchThree
