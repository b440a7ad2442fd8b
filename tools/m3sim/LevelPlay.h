#pragma once
// The play command of the headless tool: plays one level from start to game over, choosing each
// move with the engine's move chooser or its replayable random pick, and sums up the run.

#include <cstdint>
#include <string>
#include <vector>

#include "LevelAids.h"
#include "PropUse.h"

namespace MatchThree {
class GameDirector;
class ParsedLevel;
}

namespace m3sim {

// How the player picks each move: the engine's move chooser (the best-scored move), or a random
// possible move drawn from the AI stream.
enum class MovePolicy { Chooser, Random };

struct PlayOptions {
    uint64_t seed = 1;
    bool fixedSeed = false;
    uint64_t aiSeed = 1;
    // Level skills and profit items handed to the level before play.
    std::vector<SkillAid> skills;
    std::vector<ProfitAid> profits;
    // A move that takes longer than this many frames ends the run as a stall.
    int64_t maxFrames = 20000;
    MovePolicy policy = MovePolicy::Chooser;
    // Props used while the engine waits for their move.
    std::vector<PropUse> props;
    // Times every frame that starts in the matching state (for the benchmarks; off in play).
    bool timeMatchingFrames = false;
};

struct PlayResult {
    std::string level;
    uint64_t seed = 0;
    bool victory = false;
    int32_t stars = 0;
    int32_t score = 0;
    int32_t moves = 0;
    int64_t frames = 0;
    int32_t shuffles = 0;
    // A move took too long, or the engine offered no move to play.
    bool stall = false;
    bool gameOver = false;
    // Hash of every message of the run: frame index, type and the message's key fields.
    uint64_t trace = 0;
    // With timeMatchingFrames: the frames that started in the matching state and their time.
    int64_t matchingFrames = 0;
    double matchingSeconds = 0.0;
};

// Plays the level text in a fresh battle on this thread; levelName only labels the result. The
// tuning settings must be loaded before. Raises the level reader's error on a malformed level.
PlayResult playLevel(const std::string& levelName, const std::string& levelText, const PlayOptions& options);
// The same from the level read once, for the many battles of a batch.
PlayResult playLevel(const std::string& levelName, const MatchThree::ParsedLevel& level, const PlayOptions& options);

// The engine waits for a move and no swap is still in flight.
bool waitsForMove(MatchThree::GameDirector& director);

// The result as one line of JSON, without the line break.
std::string toJsonLine(const PlayResult& result);

}  // namespace m3sim
