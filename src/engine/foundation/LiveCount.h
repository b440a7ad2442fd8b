#pragma once
// Counts the live objects of one kind on this thread, so that a per-cell question only that kind
// can answer yes to is skipped while there is none (a board without fences never looks for one).
// The engine keeps a battle and all its objects on one thread, so the count is exact.

#include <cstdint>

namespace MatchThree {

template <typename Kind>
class LiveCount {
public:
    static bool anyAlive() { return alive != 0; }

protected:
    LiveCount() { ++alive; }
    LiveCount(const LiveCount&) { ++alive; }
    LiveCount& operator=(const LiveCount&) = default;
    ~LiveCount() { --alive; }

private:
    static inline thread_local int64_t alive = 0;
};

}  // namespace MatchThree
