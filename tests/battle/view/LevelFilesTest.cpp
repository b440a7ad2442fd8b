/*
 * Checks which file a battle's level text comes from and what stays in the level cache afterwards.
 * The tests load through BattleManager, directly or by readying a battle, then compare the cached
 * text with the file read straight from disk. The cache is reached through static calls, so the
 * order of loads within a test matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "battle/view/BattleTestSupport.h"

namespace {

using battletest::BattleFixture;

// Reads in binary so that the text can be compared byte for byte with the cache. A file that can't
// be opened gives an empty string, not an error.
std::string SourceFile(const std::string& name) {
    std::ifstream in(std::string(M3_RES_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelFilesTest : public BattleFixture {};

TEST(LevelFilePathTest, LevelTypeChoosesTheFolderAndTheBattleTypeOverridesIt) {
    // Columns are level type, battle type and path, all for level 5. Type 7 has no folder of its
    // own and lands in "level/"; battle type 2 wins over level type 12, and 3 over 1.
    const std::tuple<int32_t, int32_t, const char*> cases[] = {
        {0, 1, "level/level_5.json"},          {1, 1, "infinity/5.json"},
        {11, 1, "level_b_5.json"},             {12, 1, "levelfull/level_f_5.json"},
        {21, 1, "instances/boxroom/level_br_5.json"}, {7, 1, "level/level_5.json"},
        {12, 2, "levelnightmare/level_n_5.json"}, {1, 3, "levelbonus/level_coin_5.json"},
    };
    for (const auto& [levelType, battleType, path] : cases)
        EXPECT_EQ(BattleManager::LevelFilePath(5, levelType, battleType), path) << levelType << "/" << battleType;
}

TEST_F(LevelFilesTest, ANightmareBattleReadsItsOwnFileEvenWhenTheOrdinaryOneIsCached) {
    const std::string ordinary = SourceFile("level/level_1.json");
    const std::string nightmare = SourceFile("levelnightmare/level_n_1.json");
    // With equal texts, or both files unreadable, the cache checks below could not tell one file
    // from the other.
    ASSERT_NE(ordinary, nightmare);

    // The mission lookup caches the ordinary file; the nightmare battle must not be served it.
    EXPECT_FALSE(BattleManager::LoadMissinInfo(1, 0).empty());
    EXPECT_EQ(*BattleManager::LevelCache()->LevelInfoData, ordinary);
    auto battle = NewBattle();
    battle->readyBattle(1, 0, 2);
    EXPECT_EQ(*BattleManager::LevelCache()->LevelInfoData, nightmare);
    battle->intoBattle(1, 0, 0, 0, 3);  // entering reads the battle's own cached file
    EXPECT_EQ(*BattleManager::LevelCache()->LevelInfoData, nightmare);
    // Compares only the number of targets, not their contents.
    EXPECT_EQ(MatchThree::GameDirector::getInstance()->getMissionTarget().size(),
              MatchThree::GameDirector::getInstance()->loadMissionWithData(nightmare).size());
}

TEST_F(LevelFilesTest, AnInjectedLevelIsPlayedByTheNextBattleOfThatLevel) {
    const std::string text = SourceFile("levels/timed.json");
    // Takes the level type first and then the level, the reverse of readyBattle below.
    BattleManager::InjectDebugLevelInfo(0, 3, text);
    auto battle = NewBattle();
    battle->readyBattle(3, 0, 1);
    EXPECT_EQ(*BattleManager::LevelCache()->LevelInfoData, text);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(LevelFilesTest, AMissingFileIsLoggedAndTheLastResortIsCachedAsItIs) {
    const std::string text = BattleManager::loadLevelInfo(77, 0, 1);
    EXPECT_THAT(ErrorLines(), ::testing::Contains(::testing::EndsWith("[battle] load level info file not found, path:level/level_77.json")));
    // Fatal, since the lines below dereference the optional.
    ASSERT_TRUE(BattleManager::LevelCache().has_value());
    EXPECT_EQ(BattleManager::LevelCache()->LevelId, 77);
    EXPECT_EQ(*BattleManager::LevelCache()->LevelInfoData, text);

    // Drops the error for level 77, so the next check judges the fallback load alone.
    log_.clear();
    BattleManager::loadLevelInfo(1, 11, 1);  // a missing type-11 file falls back to the ordinary one
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(*BattleManager::LevelCache()->LevelInfoData, SourceFile("level/level_1.json"));
}

TEST_F(LevelFilesTest, FullBoardLevelsUseSeventyPixelsPerUnitUntilAnotherLevelIsRead) {
    BattleManager::loadLevelInfo(1, 12, 1);
    EXPECT_EQ(BattleManager::TilePixelSize(), (platform::Vector2{70.0f, 70.0f}));
    BattleManager::loadLevelInfo(1, 12, 1);  // cached: nothing changes
    EXPECT_EQ(BattleManager::TilePixelSize(), (platform::Vector2{70.0f, 70.0f}));
    // Same level number, different type: a cache hit by number alone would leave the size at 70.
    BattleManager::loadLevelInfo(1, 0, 1);
    EXPECT_EQ(BattleManager::TilePixelSize(), (platform::Vector2{100.0f, 100.0f}));
}

}  // namespace
