#pragma once
// The engine work that the benchmarks time, shared by `m3sim --bench` and the Google Benchmark
// program: loading the tuning, loading a level into a ready board, stepping a settled board and
// auto-playing a whole battle. Everything runs on the calling thread.

#include <cstdint>
#include <string>

#include "LevelPlay.h"

namespace m3sim {

// Loads the tuning text over the built-in settings of this thread.
void loadTuningText(const std::string& tuningText);

// Builds a battle and loads the level text into it: the board is ready for its first frame.
void loadLevel(const std::string& levelText, uint64_t seed);
// Ends the battle that loadLevel built.
void endBattle();

// A level loaded and stepped until it waits for the first move.
class SettledBattle {
public:
    SettledBattle(const std::string& levelText, uint64_t seed);
    ~SettledBattle();
    SettledBattle(const SettledBattle&) = delete;
    SettledBattle& operator=(const SettledBattle&) = delete;

    // One engine frame of 1/60 s.
    void step();
};

// One battle of the level played to game over by the move chooser; with timeMatchingFrames its
// frames in the matching state are timed one by one (each frame then also reads the clock twice).
PlayResult playAutoBattle(const std::string& levelText, uint64_t seed, bool timeMatchingFrames = false);
// The same from the level read once, for many battles.
PlayResult playAutoBattle(const MatchThree::ParsedLevel& level, uint64_t seed, bool timeMatchingFrames = false);

}  // namespace m3sim
