/*
 * Runs battles for the benchmarks on the engine's shared GameDirector. loadLevel starts a battle
 * and endBattle closes it; SettledBattle pairs the two and holds no state of its own, so its steps
 * act on whatever battle the director holds. playAutoBattle goes through playLevel instead, which
 * loads and exits by itself. Tuning has to be loaded on the thread first.
 */
#include "EngineWorkloads.h"

#include <sstream>
#include <stdexcept>

#include "engine/foundation/LevelDataLoader.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchVec2.h"
#include "engine/turn/GameDirector.h"

namespace m3sim {

using namespace MatchThree;

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// Far more than any start of a sample level needs.
constexpr int kMaxSettleFrames = 100000;

}  // namespace

void loadTuningText(const std::string& tuningText) {
    std::istringstream tuning(tuningText);
    MatchConfig::Cof_SetConfigData(tuning);
}

void loadLevel(const std::string& levelText, uint64_t seed) {
    GameDirector* director = GameDirector::getInstance();
    director->setChessBoardSeed(seed, false);
    director->setMoveAiSeed(seed);
    try {
        director->loadLevelData(levelText, MatchVec2(0.0f, 0.0f));
    } catch (...) {
        // Leaves the half-loaded game before passing the error on, because the director outlives
        // this call.
        director->exitGame();
        throw;
    }
}

void endBattle() {
    // Asks only for an existing director, so ending without a battle does not create one.
    if (GameDirector* director = GameDirector::getInstanceIfExists()) director->exitGame();
}

SettledBattle::SettledBattle(const std::string& levelText, uint64_t seed) {
    loadLevel(levelText, seed);
    GameDirector* director = GameDirector::getInstance();
    director->gameStart();
    for (int frame = 0; !waitsForMove(*director); ++frame) {
        if (frame == kMaxSettleFrames) {
            // A constructor that throws gets no destructor call, so the battle has to be ended
            // here.
            endBattle();
            throw std::runtime_error("the board does not settle");
        }
        director->matchGameLoop(kFrameTime);
    }
}

SettledBattle::~SettledBattle() { endBattle(); }

void SettledBattle::step() { GameDirector::getInstance()->matchGameLoop(kFrameTime); }

PlayResult playAutoBattle(const std::string& levelText, uint64_t seed, bool timeMatchingFrames) {
    return playAutoBattle(ParsedLevel(levelText), seed, timeMatchingFrames);
}

PlayResult playAutoBattle(const ParsedLevel& level, uint64_t seed, bool timeMatchingFrames) {
    PlayOptions options;
    options.timeMatchingFrames = timeMatchingFrames;
    options.seed = seed;
    options.aiSeed = seed;
    options.policy = MovePolicy::Chooser;
    return playLevel("bench", level, options);
}

}  // namespace m3sim
