/*
 * Plays one level many times on several threads and reports the statistics. playBatch hands out
 * run numbers through a shared counter and stores each result under its run number, so the order
 * of results does not depend on which thread finished first. summarise reduces the results to
 * figures, and printBatch times the batch, adds the thread count and speed that summarise leaves
 * unset, and prints text or JSON.
 */
#include "BatchRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "TuningSnapshot.h"
#include "engine/foundation/LevelDataLoader.h"
#include "engine/foundation/MatchConfig.h"

namespace m3sim {

std::vector<PlayResult> playBatch(const std::string& levelName, const std::string& levelText,
                                  const std::string& tuningText, const PlayOptions& options, uint64_t runs,
                                  uint32_t threads, uint32_t& threadsUsed) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // No more threads than runs: 8 threads for 3 runs become 3. With 0 runs one thread still
    // starts, loads the tuning and finds nothing to play.
    threadsUsed = static_cast<uint32_t>(std::min<uint64_t>(threads, std::max<uint64_t>(runs, 1)));
    // Sized before the threads start and never resized, so each worker can write its own slot
    // without a lock.
    std::vector<PlayResult> results(runs);
    std::atomic<uint64_t> nextRun{0};
    std::atomic<bool> failed{false};
    std::exception_ptr firstError;
    std::mutex errorLock;
    // Read once for every run on every thread; a text that is not JSON fails each run as before.
    const MatchThree::ParsedLevel level(levelText);
    const auto worker = [&] {
        try {
            // Read once a thread, and put back before every run, so no run sees a setting an
            // earlier battle of its thread changed.
            std::istringstream tuning(tuningText);
            MatchConfig::Cof_SetConfigData(tuning);
            const TuningSnapshot loaded = TuningSnapshot::capture();
            // The shared counter gives each run to exactly one worker, and a slow run does not
            // hold up the others. Once a run has failed, the other workers finish their current
            // run and stop.
            for (uint64_t run = nextRun++; run < runs && !failed; run = nextRun++) {
                loaded.restore();
                PlayOptions runOptions = options;
                // Seeds depend on the run number, not on the thread: with a base seed of 100, run
                // 3 plays with 103. A single run can be repeated alone by passing its seeds as the
                // base.
                runOptions.seed = options.seed + run;
                runOptions.aiSeed = options.aiSeed + run;
                results[run] = playLevel(levelName, level, runOptions);
            }
        } catch (...) {
            // An exception that leaves a thread function ends the program, so it is stored here
            // and rethrown by the caller's thread. Only the first is kept.
            const std::lock_guard<std::mutex> hold(errorLock);
            if (!firstError) firstError = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> pool;
    for (uint32_t i = 0; i < threadsUsed; ++i) pool.emplace_back(worker);
    // The workers refer to locals of this function, so all of them have to finish before the error
    // is read or the function returns.
    for (auto& thread : pool) thread.join();
    if (firstError) std::rethrow_exception(firstError);
    return results;
}

BatchSummary summarise(const std::string& levelName, MovePolicy policy, const std::vector<PlayResult>& results) {
    BatchSummary summary;
    summary.level = levelName;
    summary.policy = policy;
    summary.runs = static_cast<int32_t>(results.size());
    // Without runs the averages would divide by zero and the median would read an empty list, so
    // the summary goes back with its default figures.
    if (results.empty()) return summary;
    std::vector<int32_t> moves;
    double scoreSum = 0.0;
    for (const PlayResult& result : results) {
        summary.victories += result.victory ? 1 : 0;
        moves.push_back(result.moves);
        scoreSum += result.score;
        // The star count is used as an index into four counters, so values outside 0 to 3 are
        // counted at the nearest end.
        ++summary.stars[std::clamp(result.stars, 0, 3)];
        summary.shuffles += result.shuffles;
        summary.stalls += result.stall ? 1 : 0;
    }
    std::sort(moves.begin(), moves.end());
    const std::size_t n = moves.size();
    double movesSum = 0.0;
    for (const int32_t m : moves) movesSum += m;
    summary.movesMean = movesSum / static_cast<double>(n);
    // An odd count takes the middle value and an even one the mean of the two middle values: 10,
    // 12, 15, 20 gives 13.5. Dividing by 2.0 keeps the half.
    summary.movesMedian = n % 2 == 1 ? moves[n / 2] : (moves[n / 2 - 1] + moves[n / 2]) / 2.0;
    // Nearest rank: the smallest value that at least 90 % of the runs do not exceed.
    const auto rank = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(n)));
    // Ranks count from 1 and the index from 0. With 15 runs, 0.9 * 15 = 13.5 rounds up to rank 14,
    // which is moves[13].
    summary.movesPercentile90 = moves[std::max<std::size_t>(rank, 1) - 1];
    summary.scoreMean = scoreSum / static_cast<double>(n);
    return summary;
}

const char* policyName(MovePolicy policy) { return policy == MovePolicy::Chooser ? "chooser" : "random"; }

std::string toSummaryText(const BatchSummary& s) {
    const double winRate = s.runs > 0 ? 100.0 * s.victories / s.runs : 0.0;
    // snprintf stops at the buffer's end, so a very long level name cuts the text short without
    // overrunning it.
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer,
                  "%s (policy %s)\n"
                  "  runs          %d\n"
                  "  win rate      %.1f%% (%d of %d)\n"
                  "  moves used    mean %.2f, median %.1f, 90th percentile %d\n"
                  "  mean score    %.1f\n"
                  "  stars         0: %d, 1: %d, 2: %d, 3: %d\n"
                  "  shuffles      %d\n"
                  "  stalls        %d\n"
                  "  runs/second   %.1f (%d threads)\n",
                  s.level.c_str(), policyName(s.policy), s.runs, winRate, s.victories, s.runs, s.movesMean, s.movesMedian,
                  s.movesPercentile90, s.scoreMean, s.stars[0], s.stars[1], s.stars[2], s.stars[3], s.shuffles, s.stalls,
                  s.runsPerSecond, s.threads);
    return buffer;
}

std::string toSummaryJson(const BatchSummary& s) {
    // The ordered type keeps the keys in the order they are set here; the plain json type would
    // sort them by name.
    nlohmann::ordered_json json;
    json["summary"] = s.level;
    json["policy"] = policyName(s.policy);
    json["runs"] = s.runs;
    // A fraction from 0 to 1, unlike the text form, which prints a percentage.
    json["winRate"] = s.runs > 0 ? static_cast<double>(s.victories) / s.runs : 0.0;
    json["movesMean"] = s.movesMean;
    json["movesMedian"] = s.movesMedian;
    json["movesP90"] = s.movesPercentile90;
    json["scoreMean"] = s.scoreMean;
    json["stars"] = {s.stars[0], s.stars[1], s.stars[2], s.stars[3]};
    json["shuffles"] = s.shuffles;
    json["stalls"] = s.stalls;
    json["threads"] = s.threads;
    json["runsPerSecond"] = s.runsPerSecond;
    return json.dump();
}

void printBatch(const std::string& levelName, const std::string& levelText, const std::string& tuningText,
                const PlayOptions& options, uint64_t runs, uint32_t threads, bool json) {
    uint32_t threadsUsed = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<PlayResult> results = playBatch(levelName, levelText, tuningText, options, runs, threads, threadsUsed);
    // Taken before summarising and printing, so the speed covers playing plus the level parsing,
    // thread start and tuning load inside playBatch.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    BatchSummary summary = summarise(levelName, options.policy, results);
    summary.threads = static_cast<int32_t>(threadsUsed);
    summary.runsPerSecond = elapsed.count() > 0.0 ? static_cast<double>(runs) / elapsed.count() : 0.0;
    if (json) {
        // One line per run in run order, with the summary as the last line. If a run throws,
        // playBatch passes the error on before anything is printed.
        for (const PlayResult& result : results) std::printf("%s\n", toJsonLine(result).c_str());
        std::printf("%s\n", toSummaryJson(summary).c_str());
    } else {
        std::fputs(toSummaryText(summary).c_str(), stdout);
    }
}

}  // namespace m3sim
