#pragma once
// The recorded trace hashes of the sample levels (tests/data/golden_traces.txt): work on the
// engine leaves every one of them as it is, unless a mended fault changes how a level plays (then
// the file changes in the same commit as the mend).

#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>

namespace MatchThree::test {

// Seeds 1 to this one of every sample level are recorded, for both drop models.
inline constexpr uint64_t kGoldenLastSeed = 30;

using GoldenKey = std::tuple<std::string, int32_t, uint64_t>;  // level name, drop model, seed

inline const std::map<GoldenKey, uint64_t>& goldenTraces() {
    static const std::map<GoldenKey, uint64_t> traces = [] {
        std::map<GoldenKey, uint64_t> read;
        std::ifstream file(std::string(M3_SOURCE_DIR) + "/tests/data/golden_traces.txt");
        for (std::string line; std::getline(file, line);) {
            if (line.empty() || line.front() == '#') continue;
            std::istringstream fields(line);
            std::string level, trace;
            int32_t model = 0;
            uint64_t seed = 0;
            fields >> level >> model >> seed >> trace;
            read[{level, model, seed}] = std::stoull(trace, nullptr, 16);
        }
        return read;
    }();
    return traces;
}

inline std::optional<uint64_t> goldenTrace(const std::string& level, int32_t dropModel, uint64_t seed) {
    const auto found = goldenTraces().find({level, dropModel, seed});
    if (found == goldenTraces().end()) return std::nullopt;
    return found->second;
}

}  // namespace MatchThree::test
