#pragma once
// Collecting an element whole, outside the hit entry (a freed honey bear, a caught cat): its
// score and mission credit for one level, the element-hit message, then the element is over and
// leaves its record.

#include <memory>

namespace MatchThree {

class ItemBase;
class MatchDataPool;

// pooledMessage: post the engine's reused element-hit message (reset afterwards) instead of a new one.
void collectElementWhole(MatchDataPool& level, const std::shared_ptr<ItemBase>& item, bool pooledMessage);

}  // namespace MatchThree
