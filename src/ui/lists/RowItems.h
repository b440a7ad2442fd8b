#pragma once
// The content a row of a list shows among the row's own main item and two items that the rows
// share (a tickets row and a bonus row, a reward line and a join line): type 0 the main item,
// 1 and 2 the shared ones (each shown), any other type the main item with its visibility kept.
// A shared item moves under the cell at its origin while the main item hides; the item shown
// before hides when another takes its place.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

// The item now shown; null when the chosen one is missing.
template <typename Item>
Item* ShowRowItem(platform::Component& cell, int32_t type, Item* main, Item* first, Item* second, Item* previous) {
    Item* item = type == 1 ? first : type == 2 ? second : main;
    if (!item) return nullptr;
    if (previous && previous != item) previous->gameObject()->SetActive(false);
    if (type >= 0 && type <= 2) item->gameObject()->SetActive(true);
    if (item != main) {
        if (main) main->gameObject()->SetActive(false);
        item->gameObject()->SetParent(cell.gameObject(), false);
        item->transform().SetLocalPosition({});
    }
    return item;
}
