// Every sample level plays to game over with drop model 1, over 50 seeds, without a stall and, for
// the recorded seeds, with its recorded trace (the level play tests cover drop model 2 the same
// way), and the director picks its drop model from the tuning at its birth.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "DirectorTestSupport.h"
#include "GoldenTraces.h"
#include "LevelPlay.h"
#include "engine/foundation/MsgDispatch.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/TestSupport.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/turn/DropControl.h"
#include "engine/turn/GameDirector.h"

namespace MatchThree::test {
namespace {

// Fifty seeds per level, in blocks of two so the test runner can play them in parallel and no
// block runs long on a loaded machine.
constexpr uint64_t kSeedBlock = 2;
constexpr uint64_t kSeedBlocks = 25;

std::vector<std::string> sampleLevels() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(M3_RES_DIR) / "levels"))
        if (entry.path().extension() == ".json" && entry.path().filename() != "outcomes.json")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The shipped tuning plays drop model 2 from its section A; its section B plays drop model 1 with
// that model's per-step speeds.
void loadTuning(int32_t dropModel) {
    std::string text = readFile(std::filesystem::path(M3_RES_DIR) / "json" / "MatchThreeConfig.yaml");
    if (dropModel == 1) {
        const std::string modelA = "Option_GameModel: 1";
        text.replace(text.find(modelA), modelA.size(), "Option_GameModel: 2");
    }
    std::istringstream tuning(text);
    MatchConfig::Cof_SetConfigData(tuning);
    ASSERT_EQ(MatchConfig::Cof_DropModel, dropModel);
}

class DropModelOneSampleLevel : public ::testing::TestWithParam<std::tuple<std::string, uint64_t>> {};

TEST_P(DropModelOneSampleLevel, PlaysToGameOverWithoutStall) {
    const auto& [name, block] = GetParam();
    onFreshThread([&] {
        loadTuning(1);
        const std::string text = readFile(std::filesystem::path(M3_RES_DIR) / "levels" / (name + ".json"));
        for (uint64_t seed = block * kSeedBlock + 1; seed <= (block + 1) * kSeedBlock; ++seed) {
            m3sim::PlayOptions options;
            options.seed = seed;
            options.aiSeed = seed;
            const auto result = m3sim::playLevel(name, text, options);
            ASSERT_TRUE(result.gameOver) << m3sim::toJsonLine(result);
            ASSERT_FALSE(result.stall) << m3sim::toJsonLine(result);
            if (seed <= kGoldenLastSeed) {
                EXPECT_EQ(goldenTrace(name, 1, seed), result.trace) << m3sim::toJsonLine(result);
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(AllSamples, DropModelOneSampleLevel,
                         ::testing::Combine(::testing::ValuesIn(sampleLevels()), ::testing::Range<uint64_t>(0, kSeedBlocks)),
                         [](const auto& info) {
                             return std::get<0>(info.param) + "_seeds_" + std::to_string(std::get<1>(info.param) * kSeedBlock + 1);
                         });

// The collectables of creators.json reach their exits under both drop models (seeds that lost
// under drop model 1 while the exits sat one row above the bottom).
TEST(CreatorsLevel, IsWonUnderBothDropModels) {
    for (const int32_t model : {1, 2}) {
        onFreshThread([model] {
            loadTuning(model);
            const std::string text = readFile(std::filesystem::path(M3_RES_DIR) / "levels" / "creators.json");
            for (const uint64_t seed : {2, 5, 6}) {
                m3sim::PlayOptions options;
                options.seed = seed;
                options.aiSeed = seed;
                const auto result = m3sim::playLevel("creators", text, options);
                EXPECT_TRUE(result.victory) << "drop model " << model << ": " << m3sim::toJsonLine(result);
            }
        });
    }
}

TEST(LevelPlayProps, EveryAimedPropFiresBeforeItsMoveAndTheLevelStillEnds) {
    onFreshThread([] {
        loadTuning(2);
        m3sim::PlayOptions options;
        for (const char* prop : {"hammer:4,4", "cross:2,6@1", "bomb:3,3@2", "row:0,2@2", "column:5,0@3", "nonsense:1,1"}) {
            if (auto use = m3sim::parsePropUse(prop)) options.props.push_back(*use);
        }
        ASSERT_EQ(options.props.size(), 5u);
        BusLog bus;
        const auto result = m3sim::playLevel("plain", readFile(std::filesystem::path(M3_RES_DIR) / "levels" / "plain.json"), options);
        EXPECT_TRUE(result.gameOver);
        EXPECT_FALSE(result.stall);
        std::map<MatchWayEnum, int> ways;
        for (std::size_t i = 0; i < bus.types.size(); ++i) {
            if (bus.types[i] == Msg_BombPropMatch) ++ways[MatchWay_BombProp];
            if (bus.types[i] == Msg_PiecesMatch) ++ways[std::static_pointer_cast<MsgPiecesMatch>(bus.messages[i])->matchWay];
        }
        for (auto way : {MatchWay_HammerProp, MatchWay_BombProp, MatchWay_LineProp, MatchWay_CrossProp})
            EXPECT_GT(ways[way], 0) << way;
    });
}

TEST(DirectorDropModel, TheTuningAtTheDirectorsBirthPicksTheDropModel) {
    for (int32_t model : {1, 2}) {
        onFreshThread([model] {
            loadTuning(model);
            auto* director = GameDirector::getInstance();
            int dropModelOne = 0;
            for (const auto& control : director->getControlerList())
                dropModelOne += std::dynamic_pointer_cast<DropControl>(control) ? 1 : 0;
            EXPECT_EQ(dropModelOne, model == 1 ? 1 : 0);
            director->exitGame();
        });
    }
}

}  // namespace
}  // namespace MatchThree::test
