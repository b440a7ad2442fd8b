/*
 * Turns avatar JSON text into a list in file order, keeping the first entry for each id.
 */
#include "ui/lists/head/HeadItemData.h"

#include "ui/lists/ListKit.h"

#include <unordered_set>

namespace HeadScroll {

std::vector<HeadItemData> HeadItemData::ReadList(const std::string& text) {
    ListKit::RecordFile file(text, "heads", "HeadScroll");
    std::vector<HeadItemData> heads;
    std::unordered_set<int32_t> seen;
    for (const nlohmann::json* entry : file.entries()) {
        HeadItemData head;
        if (!file.Read(*entry, "headId", head.headId)) {
            file.Skip("an avatar has no id");
            continue;
        }
        // insert reports false for an id already in the set: with ids 3, 5, 3 the last entry is
        // skipped.
        if (!seen.insert(head.headId).second) {
            file.Skip("an avatar id is listed twice");
            continue;
        }
        file.Read(*entry, "isLock", head.isLock);
        heads.push_back(head);
    }
    return heads;
}

}  // namespace HeadScroll
