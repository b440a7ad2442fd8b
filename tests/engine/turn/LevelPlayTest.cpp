// Whole levels played headless the way m3sim plays them: every sample level reaches game over
// without a stall, and a run replays exactly from its seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "DirectorTestSupport.h"
#include "GoldenTraces.h"
#include "LevelPlay.h"
#include "engine/TestSupport.h"
#include "engine/foundation/LevelDataLoader.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/messages/PiecesMessages.h"
#include "engine/foundation/messages/ProgressMessages.h"

namespace MatchThree::test {
namespace {

std::string levelPath(const std::string& name) { return std::string(M3_RES_DIR) + "/levels/" + name; }

void loadTuning() {
    std::ifstream file(std::string(M3_RES_DIR) + "/json/MatchThreeConfig.yaml", std::ios::binary);
    MatchConfig::Cof_SetConfigData(file);
}

m3sim::PlayResult play(const std::string& name, uint64_t seed, uint64_t aiSeed,
                       m3sim::MovePolicy policy = m3sim::MovePolicy::Chooser) {
    m3sim::PlayOptions options;
    options.policy = policy;
    options.seed = seed;
    options.fixedSeed = true;
    options.aiSeed = aiSeed;
    return m3sim::playLevel(name, readFile(levelPath(name)), options);
}

std::vector<std::string> sampleLevels() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(M3_RES_DIR) + "/levels"))
        if (entry.path().extension() == ".json" && entry.path().filename() != "outcomes.json")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Fifty seeds per level, in blocks of two so the test runner can play them in parallel and no
// block runs long on a loaded machine.
constexpr uint64_t kSeedBlock = 2;
constexpr uint64_t kSeedBlocks = 25;

class SampleLevel : public ::testing::TestWithParam<std::tuple<std::string, uint64_t>> {};

TEST_P(SampleLevel, PlaysToGameOverWithoutStall) {
    const auto& [name, block] = GetParam();
    onFreshThread([&] {
        loadTuning();
        const std::string level = std::filesystem::path(name).stem().string();
        for (uint64_t seed = block * kSeedBlock + 1; seed <= (block + 1) * kSeedBlock; ++seed) {
            const auto result = play(name, seed, seed);
            ASSERT_TRUE(result.gameOver) << m3sim::toJsonLine(result);
            ASSERT_FALSE(result.stall) << m3sim::toJsonLine(result);
            if (seed <= kGoldenLastSeed) {
                EXPECT_EQ(goldenTrace(level, 2, seed), result.trace) << m3sim::toJsonLine(result);
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(AllSamples, SampleLevel,
                         ::testing::Combine(::testing::ValuesIn(sampleLevels()), ::testing::Range<uint64_t>(0, kSeedBlocks)),
                         [](const auto& info) {
                             return std::filesystem::path(std::get<0>(info.param)).stem().string() + "_seeds_" +
                                    std::to_string(std::get<1>(info.param) * kSeedBlock + 1);
                         });

TEST(LevelPlay, SameSeedsReplayTheSameRunOtherSeedsAnother) {
    onFreshThread([] {
        loadTuning();
        const auto first = play("plain.json", 7, 11);
        const auto again = play("plain.json", 7, 11);
        EXPECT_EQ(m3sim::toJsonLine(first), m3sim::toJsonLine(again));
        EXPECT_NE(first.trace, play("plain.json", 8, 11).trace) << "another board seed";
        // The move seed steers the random pick; the move chooser draws no random number.
        EXPECT_EQ(first.trace, play("plain.json", 7, 12).trace) << "the chooser with another move seed";
        const auto random = m3sim::MovePolicy::Random;
        EXPECT_NE(play("plain.json", 7, 11, random).trace, play("plain.json", 7, 12, random).trace) << "another move seed";
    });
    // A run on another thread starts from the same defaults and replays too.
    std::string lines[2];
    for (auto& line : lines)
        onFreshThread([&] {
            loadTuning();
            line = m3sim::toJsonLine(play("timed.json", 3, 3));
        });
    EXPECT_EQ(lines[0], lines[1]);
}

// A batch reads the level once and plays every run from it: a run on another thread is the
// recorded run of its text, and a text that is not JSON fails each run alike.
TEST(LevelPlay, ALevelReadOncePlaysEveryRunAsItsText) {
    for (const auto& name : sampleLevels()) {
        const ParsedLevel level(readFile(levelPath(name)));
        onFreshThread([&] {
            loadTuning();
            m3sim::PlayOptions options;
            options.fixedSeed = true;
            const auto result = m3sim::playLevel(name, level, options);
            EXPECT_EQ(goldenTrace(std::filesystem::path(name).stem().string(), 2, 1), result.trace)
                << m3sim::toJsonLine(result);
        });
    }
    onFreshThread([] {
        loadTuning();
        const ParsedLevel notJson("{\"column\": ");
        for (int run = 0; run < 2; ++run)
            EXPECT_THROW(m3sim::playLevel("broken", notJson, m3sim::PlayOptions{}), LevelDataError);
    });
}

// Counts the drop and statistics messages as they come (the drop message is reused), and those
// that came without content.
class ContentReader : public BusLog {
public:
    void receiveMsg(MsgDispatchType msg, const std::shared_ptr<MsgBase>& msgData) override {
        if (msg == Msg_PiecesDrop) {
            ++drops;
            emptyDrops += std::static_pointer_cast<MsgPiecesDrop>(msgData)->piecesDropList.empty() ? 1 : 0;
        } else if (msg == Msg_StatisticUpdate) {
            ++statistics;
            emptyStatistics += std::static_pointer_cast<MsgStatisticUpdate>(msgData)->statisticList.empty() ? 1 : 0;
        }
    }

    int drops = 0, emptyDrops = 0, statistics = 0, emptyStatistics = 0;
};

// The trace recorder reads the content of few messages, and the engine then leaves the rest
// empty: a receiver that reads them still gets the moved pieces and the statistics, and the run
// is the same with it as without.
TEST(LevelPlay, AReceiverThatReadsContentGetsItAndTheRunStaysTheSame) {
    onFreshThread([] {
        loadTuning();
        const auto alone = play("plain.json", 7, 11);
        ContentReader reader;
        const auto read = play("plain.json", 7, 11);
        EXPECT_EQ(m3sim::toJsonLine(alone), m3sim::toJsonLine(read));
        EXPECT_GT(reader.drops, 0);
        EXPECT_EQ(reader.emptyDrops, 0);
        EXPECT_GT(reader.statistics, 0);
        EXPECT_EQ(reader.emptyStatistics, 0);
    });
}

// Every sample level has its recorded traces, for both drop models and every recorded seed.
TEST(GoldenTraces, CoverEverySampleLevelAndSeed) {
    for (const auto& name : sampleLevels()) {
        const std::string level = std::filesystem::path(name).stem().string();
        for (const int32_t model : {1, 2})
            for (uint64_t seed = 1; seed <= kGoldenLastSeed; ++seed)
                EXPECT_TRUE(goldenTrace(level, model, seed)) << level << " drop model " << model << " seed " << seed;
    }
    EXPECT_EQ(goldenTraces().size(), sampleLevels().size() * 2 * kGoldenLastSeed);
}

}  // namespace
}  // namespace MatchThree::test
