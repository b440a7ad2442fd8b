#pragma once
// A curtain over a rectangle of cells that takes no part in play until enough pieces of its
// colour are matched. Its cell is the top-left corner; it extends right and down.

#include <cstdint>

#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/LiveCount.h"

namespace MatchThree {

class ItemCurtain : public ItemBase, public LiveCount<ItemCurtain> {
public:
    ItemCurtain(int32_t column, int32_t row, int32_t width, int32_t height, PiecesType collectType,
                int32_t collectCount);

    int32_t Width;
    int32_t Height;
    PiecesType CollectType;
    // Pieces still to collect before the curtain opens.
    int32_t CollectCount;

    bool coversColumnRow(int32_t column, int32_t row) const {
        return column >= Column && column <= Column + Width - 1 && row >= Row - Height + 1 && row <= Row;
    }
};

}  // namespace MatchThree
