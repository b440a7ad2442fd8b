/*
 * Checks two tables made before a battle starts: the sound clips to load, and the pool's preload
 * count and sorting order for each key. The sound list is built from element counts given by hand,
 * the pool table from sample level files, a battle type and a level type. Expected pool counts are
 * mostly worked out from the level's own element counts, loaded again through GameDirector, so
 * they hold when a sample level is edited. Each PreparePool call is expected to replace the table
 * before it, which lets one test prepare several levels in turn.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/view/BattleSounds.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/turn/GameDirector.h"

namespace {

using namespace MatchThree;
using ::testing::ElementsAre;

// Keeps order and repeats, as the tests compare both.
std::vector<int32_t> Ids(const std::vector<BattleSounds::Clip>& clips) {
    std::vector<int32_t> ids;
    for (const auto& clip : clips) ids.push_back(clip.id);
    return ids;
}

TEST(BattleSoundsTest, EveryBattleLoadsItsClipsFirstAndOnlyTheBombStaysCached) {
    // With no elements the list holds just the clips common to all battles; the next test skips
    // these 38 to see what elements add.
    const auto clips = BattleSounds::PreloadList({});
    ASSERT_EQ(clips.size(), 38u);
    EXPECT_EQ(clips.front(), (BattleSounds::Clip{22, "sfx_combine_eff_qizi", false}));
    EXPECT_EQ(clips.back(), (BattleSounds::Clip{104, "sfx_prop_before_level", false}));
    for (const auto& clip : clips) EXPECT_EQ(clip.dontrelease, clip.id == 20) << clip.name;
}

TEST(BattleSoundsTest, ElementKindsAddTheirClipsInTableOrderAndSharedIdsAreAskedTwice) {
    OrderedMap<MyElement, int32_t> elements;
    elements.insert_or_assign(Ele_CatNest, 2);
    elements.insert_or_assign(Ele_IceBrick, 1);
    elements.insert_or_assign(Ele_Marshmallow_Net, 1);
    elements.insert_or_assign(Ele_WhiteChoc, 3);
    const auto clips = BattleSounds::PreloadList(elements);
    const std::vector<int32_t> ids = Ids(clips);
    const std::vector<int32_t> extra(ids.begin() + 38, ids.end());
    // The order differs from a sorted one and 66 comes twice, so the list must be neither sorted
    // nor freed of repeats.
    EXPECT_THAT(extra, ElementsAre(74, 75, 66, 92, 93, 392, 391, 66));
}

// The pool table of a sample level, for a battle type and level type.
class PoolTableTest : public ::testing::Test {
protected:
    // The pool and the director are singletons that outlive a test, so both are cleared here.
    // Asking for the director only if it exists avoids creating one just to leave its game.
    ~PoolTableTest() override {
        BattlePoolManager::getInstance().destoryPool();
        if (auto* director = GameDirector::getInstanceIfExists()) director->exitGame();
    }
    // Read in binary so the bytes reach the parser unchanged. A file that cannot be opened gives
    // an empty text.
    static std::string Level(const std::string& name) {
        std::ifstream in(std::string(M3_RES_DIR) + "/levels/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Answers -1 for a key that was not prepared, which keeps it apart from a count of 0. The key
    // is looked for first because reading a missing one throws.
    static int32_t Count(int32_t key) {
        const auto* table = BattlePoolManager::getInstance().Entity();
        return table && table->ContainsKey(key) ? (*table)[key].PreloadCount : -1;
    }
    // The key must be in the table, or the read throws KeyNotFoundError.
    static int32_t Order(int32_t key) { return (*BattlePoolManager::getInstance().Entity())[key].SortingOrder; }
    static int32_t ElementCount(const std::string& level, MyElement element) { return CountIn(Level(level), element); }
    // An element the level does not hold is missing from the map, and counts as 0.
    static int32_t CountIn(const std::string& text, MyElement element) {
        OrderedMap<MyElement, int32_t> elements;
        GameDirector::getInstance()->loadElementTypeWithData(text, elements);
        const int32_t* n = elements.get(element);
        return n ? *n : 0;
    }
};

TEST_F(PoolTableTest, EveryBattlePreparesItsFixedKeysAndTheBattleTypeItsOwn) {
    BattlePoolManager::getInstance().PreparePool(Level("plain.json"), 1, 0);
    EXPECT_EQ(Count(59), 100);
    EXPECT_EQ(Count(34), 20);
    EXPECT_EQ(Order(34), -87);
    EXPECT_EQ(Order(59), -400);
    EXPECT_EQ(Count(74), -1);
    EXPECT_EQ(Count(53), -1);
    const auto assets = BattlePoolManager::getInstance().GetAllPoolAssets();
    EXPECT_EQ(assets.front(), "element_sprite");
    EXPECT_EQ(assets.back(), "eff_throw_box");

    const struct {
        // Coins come with battle type 3 or with level type 12, nightmare keys with battle type 2,
        // and -1 means not prepared.
        int32_t battleType, levelType, coins, nightmare;
    } cases[] = {{2, 0, -1, 15}, {3, 0, 100, -1}, {3, 12, 100, -1}, {1, 12, 100, -1}};
    for (const auto& c : cases) {
        BattlePoolManager::getInstance().PreparePool(Level("plain.json"), c.battleType, c.levelType);
        EXPECT_EQ(Count(74), c.coins) << c.battleType << "/" << c.levelType;
        EXPECT_EQ(Count(55), c.coins);
        EXPECT_EQ(Count(53), c.nightmare);
        EXPECT_EQ(Count(54), c.nightmare);
    }
}

// A normal level whose drops or missions hold coins prepares the coin pieces and their burst, or
// its coins would be drawn from no template at all.
TEST_F(PoolTableTest, ANormalLevelWithCoinsPreparesTheCoinKeys) {
    BattlePoolManager::getInstance().PreparePool(Level("drops.json"), 1, 0);
    // Guards the sample: without coins in the level the checks below would prove nothing about
    // them.
    ASSERT_GT(ElementCount("drops.json", Ele_Coin), 0);
    EXPECT_GE(Count(74), 10);
    EXPECT_EQ(Count(55), Count(74));
}

TEST_F(PoolTableTest, ElementCountsSetThePreloadsWithTheirFloors) {
    BattlePoolManager::getInstance().PreparePool(Level("eggs.json"), 1, 0);
    const int32_t eggs = ElementCount("eggs.json", Ele_Egg);
    ASSERT_GT(eggs, 0);
    EXPECT_EQ(Count(96), eggs);
    EXPECT_EQ(Order(96), -277);
    // Four for each egg, so 3 eggs would prepare 12.
    EXPECT_EQ(Count(49), 4 * eggs);

    BattlePoolManager::getInstance().PreparePool(Level("cats.json"), 1, 0);
    const int32_t nests = ElementCount("cats.json", Ele_CatNest);
    EXPECT_EQ(Count(98), nests);
    // Half the nests, rounded up: 3 nests give 2 and a single nest still gives 1.
    EXPECT_EQ(Count(85), (nests + 1) / 2);

    BattlePoolManager::getInstance().PreparePool(Level("mailbox.json"), 1, 0);
    const int32_t fences = ElementCount("mailbox.json", Ele_Fence);
    // A floor of 10: 4 fences would still prepare 10, and 12 fences prepare 12.
    EXPECT_EQ(Count(4), std::max(fences, 10));

    BattlePoolManager::getInstance().PreparePool(Level("honeybears.json"), 1, 0);
    EXPECT_EQ(Count(5), std::max(ElementCount("honeybears.json", Ele_Honey), 30));
}

TEST_F(PoolTableTest, MarshmallowNetsPrepareTheLumpTemplateInsteadOfAKeyWithoutAsset) {
    // The spreaders level with its net given as an element of its own.
    std::string text = Level("spreaders.json");
    const auto at = text.find("[38,2]");
    ASSERT_NE(at, std::string::npos);
    // The 6 is the length of the text being replaced, so the JSON around it stays whole.
    text.replace(at, 6, "[-3,1]");
    const int32_t lumps = CountIn(text, Ele_Marshmallow_Lump);
    const int32_t nets = CountIn(text, Ele_Marshmallow_Net);
    // Both counts must be above zero, or the sum expected for key 90 could not show that nets and
    // lumps share it.
    ASSERT_GT(nets, 0);
    ASSERT_GT(lumps, 0);
    EXPECT_NO_THROW(BattlePoolManager::getInstance().PreparePool(text, 1, 0));
    EXPECT_EQ(Count(90), lumps + nets);
    EXPECT_EQ(Count(91), -1);
    EXPECT_EQ(Count(3), 2);
    EXPECT_EQ(Order(92), -331);

    BattlePool::PoolEntity table;
    try {
        table.Add(91, 1, -400);
        // Reached only if Add did not throw.
        FAIL() << "a key without asset was added";
    } catch (const BattlePool::KeyNotFoundError& error) {
        EXPECT_STREQ(error.what(), "Cannot find preload type:91");
    }
    // The refused key must leave no half-made entry behind.
    EXPECT_FALSE(table.ContainsKey(91));
    EXPECT_THROW(table[7], BattlePool::KeyNotFoundError);
}

}  // namespace
