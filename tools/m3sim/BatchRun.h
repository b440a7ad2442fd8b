#pragma once
// The batch mode of the level player: many runs of one level (seeds seed, seed + 1, ...) spread
// over threads, one battle per thread at a time, and their summary. Each thread loads the tuning
// itself because the engine's settings are per thread. Results come back in seed order and do not
// depend on the number of threads.

#include <cstdint>
#include <string>
#include <vector>

#include "LevelPlay.h"

namespace m3sim {

struct BatchSummary {
    std::string level;
    MovePolicy policy = MovePolicy::Chooser;
    int32_t runs = 0;
    int32_t victories = 0;
    double movesMean = 0.0;
    double movesMedian = 0.0;
    int32_t movesPercentile90 = 0;
    double scoreMean = 0.0;
    // Runs that ended with 0, 1, 2 and 3 stars.
    int32_t stars[4] = {0, 0, 0, 0};
    int32_t shuffles = 0;
    int32_t stalls = 0;
    int32_t threads = 0;
    double runsPerSecond = 0.0;
};

// Plays runs of the level text on up to `threads` threads (0: one per core); run i uses the seed and
// the AI seed of the options plus i. Raises the first error of any run (a malformed level or tuning).
std::vector<PlayResult> playBatch(const std::string& levelName, const std::string& levelText,
                                  const std::string& tuningText, const PlayOptions& options, uint64_t runs,
                                  uint32_t threads, uint32_t& threadsUsed);

BatchSummary summarise(const std::string& levelName, MovePolicy policy, const std::vector<PlayResult>& results);

// A few aligned lines; the runs-per-second line is the last.
std::string toSummaryText(const BatchSummary& summary);
// One line of JSON.
std::string toSummaryJson(const BatchSummary& summary);

const char* policyName(MovePolicy policy);

// The play command: the batch, then (with json) one line per run in seed order and the summary as
// JSON, or else the summary as text, on standard output.
void printBatch(const std::string& levelName, const std::string& levelText, const std::string& tuningText,
                const PlayOptions& options, uint64_t runs, uint32_t threads, bool json);

}  // namespace m3sim
