#include "engine/foundation/MatchTile.h"

#include <algorithm>

namespace MatchThree {

void MatchTile::setBelongLineIndex(int32_t index) {
    if (std::find(belongLineIndexList.begin(), belongLineIndexList.end(), index) == belongLineIndexList.end())
        belongLineIndexList.push_back(index);
}

}  // namespace MatchThree
