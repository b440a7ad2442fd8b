// The recorded outcomes of the sample levels (res/levels/outcomes.json, which also orders the
// level map): every sample level and the battle's level 1 are listed once, easiest first, and
// each still wins under the move chooser over the recorded seeds at least as often as its floor.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelPlay.h"
#include "engine/TestSupport.h"
#include "engine/foundation/MatchConfig.h"

namespace MatchThree::test {
namespace {

// Compares the recorded outcomes with the level files on disk, then replays each recorded level
// and measures its win rate. The JSON document is parsed once and shared: its names generate the
// parameterised tests, and each test looks up its own entry by name for the level file and the
// floor. The names are needed when the tests are registered, so the document has to be readable
// before the first test runs.
const std::filesystem::path kRes = M3_RES_DIR;

// Parsed on first use and kept for the whole run, so references into it stay valid.
const nlohmann::json& outcomes() {
    static const nlohmann::json doc = nlohmann::json::parse(readFile(kRes / "levels" / "outcomes.json"));
    return doc;
}

std::vector<std::string> recordedNames() {
    std::vector<std::string> names;
    for (const auto& level : outcomes().at("levels")) names.push_back(level.at("name").get<std::string>());
    return names;
}

// Returns a reference into the shared document, not a copy. An unknown name throws instead of
// returning an empty entry.
const nlohmann::json& recorded(const std::string& name) {
    for (const auto& level : outcomes().at("levels"))
        if (level.at("name") == name) return level;
    throw std::out_of_range(name);
}

TEST(SampleLevelOutcomes, ListEverySampleLevelAndLevelOneOnceEasiestFirst) {
    // Level 1 is added by hand because it lies in another directory than the one scanned below.
    std::set<std::string> expected{"level/level_1.json"};
    for (const auto& entry : std::filesystem::directory_iterator(kRes / "levels"))
        if (entry.path().extension() == ".json" && entry.path().filename() != "outcomes.json")
            expected.insert("levels/" + entry.path().filename().string());
    // A multiset keeps duplicates, so a file listed twice makes the comparison fail just as a
    // missing one does.
    std::multiset<std::string> listed;
    const auto& levels = outcomes().at("levels");
    for (const auto& level : levels) listed.insert(level.at("file").get<std::string>());
    EXPECT_EQ(std::multiset<std::string>(expected.begin(), expected.end()), listed);
    // The win rate may only fall. On a tie the mean number of moves must not drop: 0.9 with 20
    // moves may precede 0.9 with 22, but not the reverse.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const double rate = levels[i].at("winRate"), previousRate = levels[i - 1].at("winRate");
        const double moves = levels[i].at("movesMean"), previousMoves = levels[i - 1].at("movesMean");
        EXPECT_TRUE(rate < previousRate || (rate == previousRate && moves >= previousMoves))
            << levels[i - 1].at("name") << " before " << levels[i].at("name");
    }
}

class SampleLevelOutcome : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleLevelOutcome, WinsAtLeastItsFloorUnderTheMoveChooser) {
    const nlohmann::json& level = recorded(GetParam());
    const std::string text = readFile(kRes / level.at("file").get<std::string>());
    const auto seeds = outcomes().at("seeds").get<std::vector<uint64_t>>();
    onFreshThread([&] {
        // The tuning is loaded before the first level is played, so all seeds run under the same
        // configuration.
        std::istringstream tuning(readFile(kRes / "json" / "MatchThreeConfig.yaml"));
        MatchConfig::Cof_SetConfigData(tuning);
        int32_t wins = 0;
        for (const uint64_t seed : seeds) {
            m3sim::PlayOptions options;
            // One seed feeds both the level and the move chooser, which ties each game to its
            // recorded seed.
            options.seed = seed;
            options.aiSeed = seed;
            const auto result = m3sim::playLevel(GetParam(), text, options);
            // A failure here leaves only the lambda, which also skips the rate check below.
            ASSERT_TRUE(result.gameOver) << m3sim::toJsonLine(result);
            wins += result.victory ? 1 : 0;
        }
        const double rate = static_cast<double>(wins) / static_cast<double>(seeds.size());
        // The small margin keeps a rate equal to its floor from failing through rounding. An empty
        // seed list would give 0/0, which is not a number and fails the comparison.
        EXPECT_GE(rate + 1e-9, level.at("winRateFloor").get<double>()) << wins << " of " << seeds.size() << " won";
    });
}

// The recorded name becomes the test name, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Recorded, SampleLevelOutcome, ::testing::ValuesIn(recordedNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace MatchThree::test
