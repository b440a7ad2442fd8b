#pragma once
// One avatar of the avatar grid: its id and whether the player has it yet.

#include <cstdint>
#include <string>
#include <vector>

namespace HeadScroll {

struct HeadItemData {
    int32_t headId = 0;
    bool isLock = false;

    HeadItemData() = default;
    HeadItemData(int32_t id, bool locked) : headId(id), isLock(locked) {}

    // The avatars of a file {"heads": [{"headId": 3, "isLock": false}, ...]}: entries without a
    // whole-number id, or with an id met before, are left out (logged).
    static std::vector<HeadItemData> ReadList(const std::string& text);
};

}  // namespace HeadScroll
