// The engine figures on the plain 9x9 sample level: a frame step on a settled board, one battle
// auto-played by the move chooser, the frames of such a battle in the matching state, a level load
// (JSON text to a ready board) and a tuning load.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "EngineWorkloads.h"

namespace {

std::string readResource(const std::string& relative) {
    const std::string path = std::string(M3_RES_DIR) + "/" + relative;
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const std::string& tuningText() {
    static const std::string text = readResource("json/MatchThreeConfig.yaml");
    return text;
}

const std::string& plainLevel() {
    static const std::string text = readResource("levels/plain.json");
    return text;
}

void FrameStepOnSettledBoard(benchmark::State& state) {
    m3sim::loadTuningText(tuningText());
    m3sim::SettledBattle battle(plainLevel(), 1);
    for (auto _ : state) battle.step();
}
BENCHMARK(FrameStepOnSettledBoard);

void AutoPlayedBattle(benchmark::State& state) {
    m3sim::loadTuningText(tuningText());
    uint64_t seed = 1;
    int64_t moves = 0;
    for (auto _ : state) {
        const m3sim::PlayResult result = m3sim::playAutoBattle(plainLevel(), seed++);
        moves += result.moves;
        benchmark::DoNotOptimize(result.score);
    }
    state.counters["moves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(AutoPlayedBattle)->Unit(benchmark::kMillisecond);

// The time of an auto-played battle's frames in the matching state (each timed on its own);
// us_per_frame is their mean.
void MatchingFrames(benchmark::State& state) {
    m3sim::loadTuningText(tuningText());
    uint64_t seed = 1;
    int64_t frames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const m3sim::PlayResult result = m3sim::playAutoBattle(plainLevel(), seed++, true);
        state.SetIterationTime(result.matchingSeconds);
        frames += result.matchingFrames;
        seconds += result.matchingSeconds;
    }
    state.counters["us_per_frame"] = frames > 0 ? seconds / static_cast<double>(frames) * 1e6 : 0.0;
}
BENCHMARK(MatchingFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

void LevelLoad(benchmark::State& state) {
    m3sim::loadTuningText(tuningText());
    uint64_t seed = 1;
    for (auto _ : state) {
        m3sim::loadLevel(plainLevel(), seed++);
        state.PauseTiming();
        m3sim::endBattle();
        state.ResumeTiming();
    }
}
BENCHMARK(LevelLoad)->Unit(benchmark::kMicrosecond);

void TuningLoad(benchmark::State& state) {
    for (auto _ : state) m3sim::loadTuningText(tuningText());
}
BENCHMARK(TuningLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
