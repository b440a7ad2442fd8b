#include "EngineBench.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "EngineWorkloads.h"
#include "engine/foundation/LevelDataLoader.h"

namespace m3sim {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Mean seconds of one call of body, repeated until at least minSeconds have passed (and at least
// minCalls calls). untimed runs between calls, outside the measurement.
template <typename Body, typename Untimed>
double meanSeconds(double minSeconds, int minCalls, Body body, Untimed untimed) {
    double timed = 0.0;
    int64_t calls = 0;
    const Clock::time_point begin = Clock::now();
    while (calls < minCalls || secondsSince(begin) < minSeconds) {
        const Clock::time_point start = Clock::now();
        body();
        timed += secondsSince(start);
        ++calls;
        untimed();
    }
    return timed / static_cast<double>(calls);
}

void line(const char* what, double value, const char* unit, const char* target, const char* note = "") {
    std::printf("  %-52s %10.3f %-3s  target %-9s%s\n", what, value, unit, target, note);
}

}  // namespace

void printEngineBench(const std::string& levelName, const std::string& levelText, const std::string& tuningText) {
    loadTuningText(tuningText);
    std::printf("engine figures for %s (one thread)\n", levelName.c_str());

    double frameSeconds = 0.0;
    {
        SettledBattle battle(levelText, 1);
        constexpr int kFramesPerCall = 10000;
        frameSeconds = meanSeconds(0.5, 3, [&] {
            for (int i = 0; i < kFramesPerCall; ++i) battle.step();
        }, [] {}) / kFramesPerCall;
    }
    line("frame step (matchGameLoop at 1/60 s, settled board)", frameSeconds * 1e6, "us", "< 2 us");

    // The same battles (seeds 1 to kBattleSeeds) in passes until 2 s have passed, at least three:
    // the fastest pass is the one least disturbed by other work on the machine. The level text is
    // read once for all of them, as a batch of battles does (its reading is in the level load line).
    const MatchThree::ParsedLevel level(levelText);
    constexpr int kBattleSeeds = 20;
    int64_t moves = 0;
    int64_t frames = 0;
    double fastestPass = 0.0;
    const Clock::time_point begin = Clock::now();
    for (int pass = 0; pass < 3 || secondsSince(begin) < 2.0; ++pass) {
        moves = 0;
        frames = 0;
        const Clock::time_point start = Clock::now();
        for (uint64_t seed = 1; seed <= kBattleSeeds; ++seed) {
            const PlayResult result = playAutoBattle(level, seed);
            moves += result.moves;
            frames += result.frames;
        }
        const double seconds = secondsSince(start);
        if (pass == 0 || seconds < fastestPass) fastestPass = seconds;
    }
    char note[160];
    std::snprintf(note, sizeof note,
                  "  (fastest pass over seeds 1-%d: mean %.1f moves, %.0f frames per battle; level text read once)",
                  kBattleSeeds, static_cast<double>(moves) / kBattleSeeds, static_cast<double>(frames) / kBattleSeeds);
    line("auto-played battle (chooser, to game over)", fastestPass / kBattleSeeds * 1e3, "ms", "< 2 ms", note);

    // The same battles again, each frame in the matching state timed on its own: the fastest of
    // three passes, as above.
    double fastestMatchingFrame = 0.0;
    for (int pass = 0; pass < 3; ++pass) {
        int64_t matchingFrames = 0;
        double matchingSeconds = 0.0;
        for (uint64_t seed = 1; seed <= kBattleSeeds; ++seed) {
            const PlayResult result = playAutoBattle(level, seed, true);
            matchingFrames += result.matchingFrames;
            matchingSeconds += result.matchingSeconds;
        }
        const double mean = matchingFrames > 0 ? matchingSeconds / static_cast<double>(matchingFrames) : 0.0;
        if (pass == 0 || mean < fastestMatchingFrame) fastestMatchingFrame = mean;
    }
    line("matching frame (mean, the same battles)", fastestMatchingFrame * 1e6, "us", "< 1 us");

    uint64_t seed = 1;
    const double loadSeconds = meanSeconds(0.5, 20, [&] { loadLevel(levelText, seed++); }, [] { endBattle(); });
    line("level load (JSON text to a ready board)", loadSeconds * 1e3, "ms", "< 0.3 ms");

    const double tuningSeconds = meanSeconds(0.5, 20, [&] { loadTuningText(tuningText); }, [] {});
    line("tuning load (YAML text)", tuningSeconds * 1e3, "ms", "< 3 ms");
}

}  // namespace m3sim
