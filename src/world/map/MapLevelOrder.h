#pragma once
// The levels of the tower map in their order, read from the recorded outcomes of the levels
// under the move chooser ("levels/outcomes.json"): easiest first, by win rate descending, then
// by mean moves used ascending. Map level k is the k-th entry.

#include <cstdint>
#include <string>
#include <vector>

namespace InfinityLevel {

struct MapLevel {
    std::string name;
    std::string file;  // the level file, below the content root
    double winRate = 0.0;
    double movesMean = 0.0;
};

class MapLevelOrder {
public:
    static constexpr std::size_t kMaxTextBytes = 1u << 20;
    static constexpr std::size_t kMaxLevels = 10000;

    // The levels in map order. A text that is too large or malformed, and entries without a
    // name or file or with a file outside the content (absolute, or with ".."), are refused
    // with a warning; a refused text gives no levels.
    static std::vector<MapLevel> Parse(const std::string& text);
};

}  // namespace InfinityLevel
