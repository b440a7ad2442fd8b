#pragma once
// The one id counter of the engine: object ids of board objects and match ids of effects.
// 0 means no id. One counter per engine thread, so parallel battles do not share ids.

#include <cstdint>
#include <memory>

namespace MatchThree {

class MatchUUIDCreator {
public:
    static MatchUUIDCreator& getInstance();

    // Returns the current id and moves on; the first id is 1.
    uint64_t getUUID() { return currentUUID++; }
    void clearUUID() { currentUUID = 1; }

private:
    uint64_t currentUUID = 1;
};

}  // namespace MatchThree
