/*
 * Measures an item's height from its rectangle on each call, keeping no copy.
 */
#include "ui/lists/relic/RelicTreasureItem.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace RelicTreasureSrcoll {

float RelicTreasureItem::height() const {
    return platform::RectOf(*gameObject()).size().y;
}

}  // namespace RelicTreasureSrcoll
