#include "engine/foundation/MatchTile.h"

#include <algorithm>

namespace MatchThree {

void MatchTile::setBelongLineIndex(int32_t index) {
    // The flow-line build numbers lines in increasing order: a new largest index cannot be listed
    // yet and the largest one is, so only an older index needs the search.
    if (index > largestLineIndex) {
        largestLineIndex = index;
    } else if (index == largestLineIndex ||
               std::find(belongLineIndexList.begin(), belongLineIndexList.end(), index) != belongLineIndexList.end()) {
        return;
    }
    belongLineIndexList.push_back(index);
}

}  // namespace MatchThree
