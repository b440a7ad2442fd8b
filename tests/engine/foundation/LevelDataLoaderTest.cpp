/*
 * Feeds level JSON, from the sample folder or written inline, to LevelDataLoader and reads the
 * outcome back from the MatchDataPool behind it. load() builds a fresh pool and a loader on top of
 * it, runs the text through loadLevelFromDataString and returns both, so a test can look into the
 * pool or go on to the two scans, which take the text again and fill count maps. Refusals arrive
 * as LevelDataError, whose key and message are compared with the expected ones. The board size and
 * the MatchConfig switches are statics and not pool members, so the bodies run inside
 * onFreshThread, and a switch changed midway holds for the later loads of that body.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/TestSupport.h"
#include "engine/elements/kinds/ItemFly.h"
#include "engine/elements/kinds/ItemMarshmallowNet.h"
#include "engine/elements/kinds/ItemPiecesCreate.h"
#include "engine/elements/kinds/ItemTransmit.h"
#include "engine/elements/kinds/ItemVine.h"
#include "engine/foundation/ElementDropControlData.h"
#include "engine/foundation/LevelDataLoader.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"

using namespace MatchThree;
namespace fs = std::filesystem;

namespace {

// Takes the .json files directly in the levels folder and passes over outcomes.json, so that one
// is not loaded as a level. directory_iterator promises no order, so callers must not depend on
// which path comes first, and it throws if the folder is absent.
std::vector<fs::path> sampleLevels() {
    std::vector<fs::path> levels;
    for (const auto& entry : fs::directory_iterator(fs::path(M3_RES_DIR) / "levels"))
        if (entry.path().extension() == ".json" && entry.path().filename() != "outcomes.json") levels.push_back(entry.path());
    return levels;
}

// The order of the members matters: they are initialised as declared, and the loader's initialiser
// reads pool. With the two swapped, the loader would be handed a pointer that is not constructed
// yet.
struct Loaded {
    std::shared_ptr<MatchDataPool> pool = std::make_shared<MatchDataPool>();
    LevelDataLoader loader{pool};
};

// A LevelDataError passes straight through to the caller, and the unique_ptr then destroys the
// half-filled pair. On success only the pointer moves, so the loader and the pool handle stay at
// the address where they were built.
std::unique_ptr<Loaded> load(const std::string& text) {
    auto loaded = std::make_unique<Loaded>();
    loaded->loader.loadLevelFromDataString(text);
    return loaded;
}

}  // namespace

TEST(LevelDataLoader, EverySampleLevelLoadsAndScans) {
    const auto levels = sampleLevels();
    // Without this lower bound an empty folder would make the loop run zero times, and the test
    // would pass with nothing checked.
    ASSERT_GE(levels.size(), 9u);
    for (const fs::path& path : levels) {
        onFreshThread([&] {
            SCOPED_TRACE(path.filename().string());
            const std::string text = readFile(path);
            const auto level = load(text);
            // The pool checks below look at the state after both steps, not straight after the
            // load, so a sample also fails here if preparing or starting it throws.
            level->pool->preHandleDataAfterLevelDataLoaded();
            level->pool->initGameStart();
            EXPECT_FALSE(level->pool->missionTargetList.empty());
            EXPECT_FALSE(level->pool->totalMoveLineList.empty());
            EXPECT_GT(level->pool->getElementCount(Ele_PiecesCreate), 0) << "pieces need spawners to fall from";
            EXPECT_TRUE(level->pool->MissionLimitType != MissionLimit_None);
            // Both scans work from the text again. The mission scan must end with one entry for
            // each target the full load stored, which is why the sizes are compared. The element
            // scan only has to get through without throwing, as its counts are not looked at.
            LevelDataLoader::ElementCountMap elements;
            level->loader.loadElementTypeWithData(text, elements);
            LevelDataLoader::MissionCountMap missions;
            level->loader.loadMissionWithData(text, missions);
            EXPECT_EQ(missions.size(), level->pool->missionTargetList.size());
        });
    }
}

TEST(LevelDataLoader, MalformedLevelsAreRefusedNamingTheKey) {
    // key is the JSON member that the error must name, and it is empty when the text fails before
    // a member is reached. reason is a fragment of the message, so the wording around it can
    // change without touching the table.
    struct Case {
        const char* text;
        const char* key;
        const char* reason;
    };
    // A row that gives no size is held to nine columns and nine rows, so cell codes run from 0 to
    // 80 and 81 is the first refused. Areas grow to the right and towards lower rows: a curtain at
    // x 7 with width 3 needs columns 7, 8 and 9, and one at y 0 with height 2 needs row -1.
    // collectExpect makes collectMin required, so that error names a key the text does not hold.
    // The two walnut minimums of the last row each fit an int32_t, but their sum, 2147483648, is
    // one too large.
    const std::vector<Case> cases = {
        {R"({"column": 9,)", "", "not valid JSON"},
        {R"({"column": 1e400})", "", "not valid JSON"},
        {R"([1, 2])", "", "not a JSON object"},
        {R"({"column": 0})", "column", "board size 0"},
        {R"({"row": -3})", "row", "board size -3"},
        {R"({"column": 100000})", "column", "outside 1 to 32"},
        {R"({"row": 33})", "row", "outside 1 to 32"},
        {R"({"column": "9"})", "column", "must be a number"},
        {R"({"row": 1e12})", "row", "out of range"},
        {R"({"colorEnable": 1})", "colorEnable", "must be an array"},
        {R"({"colorEnable": [1, 1, 1, 1, 1, 1, 1, 1]})", "colorEnable", "more entries than the 7 colours"},
        {R"({"color": [[1, 0, 2]]})", "color", "not a multiple of 2"},
        {R"({"column": 2, "color": [[0, 0, 0, 0, 1, 0]]})", "color", "cell (2, 0) lies outside"},
        {R"({"color": [[15, 0]]})", "color", "piece type 15"},
        {R"({"color": [[-1, 0]]})", "color", "piece type -1"},
        {R"({"color": [[1, 9]]})", "color", "effect type 9"},
        {R"({"colorProbability": [[0, 1, 1, 1, 1, 1, 1, 1, 1]]})", "colorProbability", "more weights"},
        {R"({"colorProbability": [[]]})", "colorProbability", "at least 1"},
        {R"({"fishFixedTarget": [[3]]})", "fishFixedTarget", "at least 2"},
        {R"({"fishFixedTarget": [[3, 81]]})", "fishFixedTarget", "cell code 81"},
        {R"({"chameleon": [3]})", "chameleon", "at least 2"},
        {R"({"element": [[[16]]]})", "element", "cut short"},
        {R"({"element": [[[28, 1]]]})", "element", "cut short"},
        {R"({"eVersion": 2, "element": [[[64, 1, 2, 1, 5]]]})", "element", "cut short"},
        {R"({"element": [[[99, 1]]]})", "element", "element id 99"},
        {R"({"row": 3, "element": [[], [], [], [[1, 1]]]})", "element", "cell (0, 3) lies outside"},
        {R"({"element": [[[], [], [], [], [], [], [], [], [54, 1]]]})", "element", "does not fit"},
        {R"({"element": [[[59, 1]]]})", "element", "does not fit"},
        {R"({"element": [[[64, 1, 4, 1, 5, 0]]]})", "element", "does not fit"},
        {R"({"element": [[[64, 1, 0, 1, 5, 0]]]})", "element", "drill direction 0"},
        {R"({"element": [[[], [], [64, 1, 1, 20, 5, 0]]]})", "element", "piece type 20"},
        {R"({"element": [[[], [], [], [], [], [], [], [], []], [[], [], [], [], [], [], [], [], [28, 1, 0]]]})", "element",
         "does not fit"},
        {R"({"element": [[[28, 0, 1]]]})", "element", "bear size 0"},
        // Four-cell elements (jelly cake 54, safe box 59) are given by their top-left cell.
        {R"({"element": [[], [[54, 1], [54, 1]]]})", "element", "the four-cell element 54 at (0, 1) is overlapped at (1, 1)"},
        {R"({"element": [[], [[59, 1, 54, 1]]]})", "element", "the four-cell element 59 at (0, 1) is overlapped at (0, 1)"},
        {R"({"element": [[], [[54, 1, 14, 1, 65, 1]]]})", "element", "is overlapped at (0, 1)"},
        {R"({"element": [[[30, 2, 9, 0]]]})", "element", "cell (9, 0) lies outside"},
        {R"({"element": [[[30, 7, 1, 0]]]})", "element", "conveyor direction 7"},
        {R"({"element": [[[27, 1, 30]]]})", "element", "piece type 30"},
        {R"({"element": [[[35, 1, 5]]]})", "element", "direction 5"},
        {R"({"element": [[[44, 1, 3]]]})", "element", "place type 3"},
        {R"({"element": [[[], [], [], [60, 1, 1, 2, 3, 99]], [], [], []]})", "element", "piece type 99"},
        {R"({"element": [[1, 1]]})", "element", "must be an array"},
        {R"({"transmit": [[0, 0, 9, 0]]})", "transmit", "cell (9, 0) lies outside"},
        {R"({"transmit": 5})", "transmit", "must be an array"},
        {R"({"curtain": [{"x": 0, "y": 8, "w": 2, "h": 2, "t": 1}]})", "curtain", "lacks \"c\""},
        {R"({"curtain": [{"x": 7, "y": 8, "w": 3, "h": 2, "t": 1, "c": 5}]})", "curtain", "lies outside"},
        {R"({"curtain": [{"x": 0, "y": 0, "w": 1, "h": 2, "t": 1, "c": 5}]})", "curtain", "lies outside"},
        {R"({"curtain": [{"x": 0, "y": 8, "w": 0, "h": 2, "t": 1, "c": 5}]})", "curtain", "width 0"},
        {R"({"curtain": [[0, 8, 1, 1, 1, 5]]})", "curtain", "must be an object"},
        {R"({"mission": [1, 20, 3]})", "mission", "not a multiple of 2"},
        {R"({"mission": [48, 20]})", "mission", "mission type 48"},
        {R"({"mission": [0, 20]})", "mission", "mission type 0"},
        {R"({"focus": [4, 4, 4, 12]})", "focus", "cell (4, 12) lies outside"},
        {R"({"collectExpect": [3, 8]})", "collectMin", "required"},
        {R"({"giftRandomEle": [14, 1]})", "giftRandomEle", "not a multiple of 3"},
        {R"({"giftRandomEle": [70, 1, 5]})", "giftRandomEle", "element id 70"},
        {R"({"multiCBRandomEle": [[[14, 1]]]})", "multiCBRandomEle", "at least 3"},
        {R"({"magicboxPriority": [14]})", "magicboxPriority", "not a multiple of 2"},
        {R"({"misMaxPrio": 60})", "misMaxPrio", "mission type 60"},
        // Counts and sizes past what a 9 x 9 board can hold.
        {R"({"eggNum": 1000000})", "eggNum", "hatch count 1000000"},
        {R"({"eggNum": -1})", "eggNum", "hatch count -1"},
        {R"({"randomBear": [0, 0, 0, 0, 0, 0, 0, 0, 1, 2]})", "randomBear", "bears of size 5 do not fit"},
        {R"({"randomBear": [41, 0]})", "randomBear", "bear count 41"},
        {R"({"randomBear": [-1, 0]})", "randomBear", "bear count -1"},
        {R"({"multiCBRandomEle": [[[28, 800, 1]]]})", "multiCBRandomEle", "bears of size 800 do not fit"},
        {R"({"multiCBRandomEle": [[[41, 1, 82]]]})", "multiCBRandomEle", "element count 82"},
        {R"({"fixedDrop": {"8x": [1, 0]}})", "fixedDrop", "not a decimal cell code"},
        {R"({"fixedDrop": {"81": [1, 0]}})", "fixedDrop", "cell code 81"},
        {R"({"fixedDrop": {"8": [8, 0]}})", "fixedDrop", "colour index 8"},
        {R"({"fixedDrop": {"8": [0, 0]}})", "fixedDrop", "colour index 0"},
        {R"({"fixedDrop": {"8": [1, 8]}})", "fixedDrop", "effect type 8"},
        {R"({"fixedDrop": [8, 1, 0]})", "fixedDrop", "must be an object"},
        {R"({"dropEffect": {"": [1, 1, 1, 1, 1, 1, 1, 1]}})", "dropEffect", "not a decimal cell code"},
        {R"({"dropEffect": {"-1": [1, 1, 1, 1, 1, 1, 1, 1]}})", "dropEffect", "cell code -1"},
        {R"({"missionLimit": [0, 20, 100, 200]})", "missionLimit", "at least 5"},
        {R"({"skillFixedPos": [9, 9]})", "skillFixedPos", "lies outside"},
        {R"({"eVersion": 2, "walnutMinNum_1": 2147483647, "walnutMinNum_2": 1})", "walnutMinNum_1", "out of range"},
    };
    for (const Case& c : cases) {
        onFreshThread([&] {
            SCOPED_TRACE(c.text);
            try {
                load(c.text);
                // ADD_FAILURE records the failure without throwing or returning, so the handler
                // below is not entered for it. An exception of another type is not caught here
                // either and cannot pass for the expected refusal.
                ADD_FAILURE() << "accepted";
            } catch (const LevelDataError& error) {
                EXPECT_EQ(error.key(), c.key);
                EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
                // With an empty key there is no prefix to look for. Otherwise rfind with position
                // 0 can match only at the very start, so a result of 0 means that the message
                // begins with the key and a colon, as in "column: ".
                if (*c.key) {
                    EXPECT_EQ(std::string(error.what()).rfind(std::string(c.key) + ": ", 0), 0u);
                }
            }
        });
    }
}

// The scans do not rely on an earlier load to reject a text, so they have to raise the same error
// type themselves. A JSON null is the exception among texts without an object: it is accepted and
// does nothing, while an array is refused.
TEST(LevelDataLoader, ScansRefuseMalformedTextAndNullReadsNothing) {
    onFreshThread([] {
        Loaded level;
        LevelDataLoader::ElementCountMap elements;
        LevelDataLoader::MissionCountMap missions;
        // Two numbers are too few for element 64, and a mission list has to be made of pairs, so
        // both texts end in the middle of an entry.
        EXPECT_THROW(level.loader.loadElementTypeWithData(R"({"element": [[[64, 1]]]})", elements), LevelDataError);
        EXPECT_THROW(level.loader.loadMissionWithData(R"({"mission": [1]})", missions), LevelDataError);
        EXPECT_THROW(level.loader.loadElementTypeWithData("{", elements), LevelDataError);

        // Set by hand so that the check after the null load can tell a kept value from one that
        // the load wrote.
        MatchDataPool::TotalNumColumns = 7;
        level.loader.loadLevelFromDataString("null");
        level.loader.loadElementTypeWithData("null", elements);
        EXPECT_EQ(MatchDataPool::TotalNumColumns, 7);
        EXPECT_FALSE(level.pool->_items.exists());  // not even the grids were made
        // The refused scans above were handed the same map, so a count still left over from them
        // would fail this check too.
        EXPECT_TRUE(elements.empty());
    });
}

// A level read once refuses a bad text where loading the text does, with the same error, on every
// load from it.
TEST(LevelDataLoader, ParsedLevelRefusesBadTextAtEachLoadAsTheText) {
    // The three texts fail at different stages: the JSON syntax, the type of the root, and the
    // range of a member.
    for (const std::string text : {"{", "[1, 2]", R"({"column": 99})"}) {
        SCOPED_TRACE(text);
        onFreshThread([&] {
            std::string textError;
            try {
                load(text);
            } catch (const LevelDataError& error) {
                textError = error.what();
            }
            // An empty string would mean that the direct load took the text, and there would be no
            // error to compare the parsed loads with.
            ASSERT_FALSE(textError.empty());
            // Stands outside the try on purpose: building a ParsedLevel from a bad text must not
            // throw, and the error has to wait for loadLevelFromParsed.
            const ParsedLevel level(text);
            // The second run uses the same ParsedLevel with a new pool and loader, so it fails if
            // the error is raised at the first load only and then forgotten.
            for (int run = 0; run < 2; ++run) {
                Loaded fresh;
                try {
                    fresh.loader.loadLevelFromParsed(level);
                    ADD_FAILURE() << "loaded";
                } catch (const LevelDataError& error) {
                    EXPECT_EQ(textError, error.what());
                }
            }
        });
    }
}

TEST(LevelDataLoader, PiecesGridPlacesPiecesAndRecordsTheRest) {
    onFreshThread([] {
        // color holds one array for each row, and in it a pair of piece type and effect type for
        // each column. In row 0 the pair 0, 0 leaves column 2 empty, and 0, 2 asks for an effect
        // without giving a colour. Row 1 stops after two pairs, which is allowed although the
        // board has six columns.
        const std::string text = R"({"column": 6, "row": 2, "color": [
            [10, 0, 11, 3, 0, 0, 0, 2, 0, 5, 8, 0],
            [0, 6, 1, 4]]})";
        auto level = load(text);
        const MatchDataPool& pool = *level->pool;
        EXPECT_EQ(MatchDataPool::TotalNumColumns, 6);
        EXPECT_EQ(pool.getPiecesWithPos(0, 0)->PiecesType, PiecesType_Liquorice);
        EXPECT_EQ(pool.getPiecesWithPos(0, 0)->ItemLevel(), 1);
        EXPECT_EQ(pool.getPiecesWithPos(1, 0)->ItemLevel(), 3);
        EXPECT_EQ(pool.getPiecesWithPos(2, 0), nullptr);
        EXPECT_EQ(pool.getPiecesWithPos(3, 0)->getEffectType(), PiecesEffect_Vertical);  // colourless special
        EXPECT_EQ(pool.getPiecesWithPos(4, 0)->getEffectType(), PiecesEffect_Color);
        // The pair 8, 0 in column 5 is what gets counted here, so a collect piece is already in
        // the tally when the load ends.
        EXPECT_EQ(*pool.collectCurrentList.get(Mission_CollectA), 1);
        EXPECT_EQ(pool.getPiecesWithPos(1, 1)->getEffectType(), PiecesEffect_Bomb);
        ASSERT_EQ(pool.recordAddEffectList.size(), 1u);  // the chameleon is given a colour later
        EXPECT_EQ(pool.recordAddEffectList[0].effectType, PiecesEffect_Chameleon);
        // Eight pairs are given and one of them is 0, 0, which leaves seven positions. The
        // chameleon's cell is among them although its effect is only recorded for later.
        EXPECT_EQ(pool.recordWellSetPiecesPosList.size(), 7u);

        // With this switch at 1 the colourless vertical of cell (3, 0) is no longer placed. It
        // joins the chameleon in recordAddEffectList, so the cell is empty and the list grows from
        // 1 to 2.
        MatchConfig::Cof_EffectWithColor = 1;
        // The assignment lets go of the first pair, so the pool reference taken above must not be
        // used from here on. The checks below go through level->pool for that reason.
        level = load(text);
        EXPECT_EQ(level->pool->getPiecesWithPos(3, 0), nullptr);
        EXPECT_EQ(level->pool->recordAddEffectList.size(), 2u);
        EXPECT_EQ(level->pool->getPiecesWithPos(4, 0)->getEffectType(), PiecesEffect_Color);  // always placed
    });
}

TEST(LevelDataLoader, ElementsByVersionPortalsAndCurtains) {
    onFreshThread([] {
        // element is nested by row and then by column, and a cell is one flat list in which
        // entries follow each other without separators. How many numbers an entry takes depends on
        // the element and on eVersion, so the same list can split differently from one version to
        // the next.
        const auto level = load(R"({"eVersion": 1, "column": 3, "row": 3,
            "element": [[[1, 1], [38, 2], [24, 1]], [[16, 1, 1, 0]], []],
            "transmit": [[0, 2, 2, 0, 0], [1, 2, 0, 1], [2, 2, 1]],
            "curtain": [{"x": 1, "y": 2, "w": 2, "h": 2, "t": 3, "c": 9}]})");
        const MatchDataPool& pool = *level->pool;
        const auto spawner = std::dynamic_pointer_cast<ItemPiecesCreate>(pool._items(0, 0)->getOtherOrderItemList()[0]);
        EXPECT_EQ(spawner->ItemLevel(), 15);  // old files allowed every basic drop
        EXPECT_TRUE(std::dynamic_pointer_cast<ItemMarshmallowNet>(pool._items(1, 0)->getTopOrderItem()));
        EXPECT_EQ(pool.getElementCount(Ele_Marshmallow_Lump), 1);
        EXPECT_EQ(pool.getElementCount(Ele_Vine), 1);
        // Before version 4 a vine has no option: "1, 0" after it is a spawner of drop kind 0.
        EXPECT_EQ(pool.getElementCount(Ele_PiecesCreate), 2);

        // An entry of transmit gives column and row of the entrance, column and row of the exit,
        // and then an optional flag. The exit at (2, 0) has the flag 0 and is not shown, while the
        // one at (0, 1) comes from a four-number entry and is shown by default.
        const auto* exits = pool.recordElementMap.get(Ele_Transmit_Out);
        ASSERT_EQ(exits->size(), 2u);  // the three-number entry is skipped
        EXPECT_EQ((*exits)[0]->Row, 0);  // sorted by row, then column
        EXPECT_EQ((*exits)[1]->Row, 1);
        EXPECT_FALSE(std::dynamic_pointer_cast<ItemTransmit>((*exits)[0])->IsShowOnChessboard);
        EXPECT_TRUE(std::dynamic_pointer_cast<ItemTransmit>((*exits)[1])->IsShowOnChessboard);

        // From x 1 and y 2 a curtain of width 2 and height 2 covers columns 1 and 2 in rows 2 and
        // 1. Cell (2, 1) is its lower right corner, and (0, 2) lies just left of it.
        EXPECT_TRUE(pool.isUnderCurtain(2, 1));
        EXPECT_FALSE(pool.isUnderCurtain(0, 2));

        // From version 4 on the vine takes a third number. The list splits into the vine 16, 1, 1
        // and the spawner 1, 1, which gives one spawner. Read the old way it would split after 16,
        // 1 and the numbers behind it would no longer line up.
        const auto v4 = load(R"({"eVersion": 4, "element": [[[16, 1, 1, 1, 1]]]})");
        EXPECT_FALSE(std::dynamic_pointer_cast<ItemVine>(v4->pool->_items(0, 0)->getTopOrderItem())->DirectionLeft);
        EXPECT_EQ(v4->pool->getElementCount(Ele_PiecesCreate), 1);
        EXPECT_EQ(v4->loader.dataVersion, 4);
        v4->loader.loadLevelFromDataString("{}");
        EXPECT_EQ(v4->loader.dataVersion, 4);  // kept from the last file that gave one
    });
}

TEST(LevelDataLoader, MissionsLimitsAndLevelSettings) {
    onFreshThread([] {
        // Most of these lists are flat and read in fixed groups: missions in pairs of type and
        // count, gifts in threes. After the two pairs for type 1, the remaining mission pairs
        // switch on the collect, chocolate and coin flags checked below. In missionLimit the
        // second number becomes the step limit and the last one the score for three stars.
        const auto level = load(R"({"mission": [1, 10, 1, 30, 7, 2, 11, 999, 44, 5],
            "missionLimit": [0, 25, 100, 200, 300],
            "collectExpect": [2, 6], "collectMin": 2, "focus": [4, 4],
            "randomElement": [10, 2, 13, 1, 14, 3],
            "giftRandomEle": [47, 1, 5, 14, 1, 5],
            "multiCBRandomEle": [[[14, 1, 0], [15, 2, 3]], [[22, 1, 0]]],
            "magicboxPriority": [14, 3, 15, 1, 16, 3],
            "colorProbability": [[0, 1, 1], [10, 5], [10, 6]],
            "fenceMatchEnable": 2, "fenceBreakMatch": 7, "misMaxPrio": 9})");
        const MatchDataPool& pool = *level->pool;
        EXPECT_EQ(*pool.missionTargetList.get(Mission_ColorA), 30);  // the later pair wins
        EXPECT_EQ(pool.missionTargetList.begin()->first, Mission_ColorA);
        EXPECT_TRUE(pool.IsCollectMission);
        EXPECT_TRUE(pool.NeedRemoveAllChocolate);
        EXPECT_TRUE(pool.CoinLevel);
        EXPECT_EQ(pool.StepLimit, 25);
        EXPECT_EQ(pool.ThreeStarScore, 300);
        EXPECT_EQ(pool.CollectMinNum, 2);
        EXPECT_EQ(*pool.collectExpectList.get(2), 6);
        EXPECT_EQ(pool.focusPointWithOverSizeChessboard, std::vector<CoordinateInt>{CoordinateInt(4, 4)});
        // Only 10 and 13 lead to an effect, so the third pair, 14, 3, leaves no entry in this
        // list.
        EXPECT_EQ(pool.randomAddEffectList,
                  (std::vector<std::pair<PiecesEffectType, int32_t>>{{PiecesEffect_Horizontal, 2}, {PiecesEffect_Color, 1}}));
        EXPECT_EQ(pool.giftRandomDataList.size(), 2u);  // fish kept: squares are on in the defaults
        // The third number of an entry is a count, and entries with 0 are dropped. The first group
        // keeps one of its two and the second loses its only one, but the emptied group stays in
        // the list, so later groups keep their index.
        ASSERT_EQ(pool.multiCBRandomElementConfigList.size(), 2u);
        EXPECT_EQ(pool.multiCBRandomElementConfigList[0].size(), 1u);
        EXPECT_TRUE(pool.multiCBRandomElementConfigList[1].empty());
        // Sorted by the second number, lowest first, and equal numbers keep the order of the file:
        // 15 with 1 moves to the front, and 14 and 16, both with 3, follow as they were written.
        EXPECT_EQ(pool.magicboxMatchPriorityList,
                  (std::vector<std::pair<MyElement, int32_t>>{{Ele_Snow, 1}, {Ele_Ice, 3}, {Ele_Vine, 3}}));
        // Here the order is the other way round, with the highest first number in front. The two
        // lists that start with 10 keep their order, and the one starting with 0 moves from the
        // front to the end.
        EXPECT_EQ(pool.colorProbabilityList, (std::vector<std::vector<int32_t>>{{10, 5}, {10, 6}, {0, 1, 1}}));
        // A value of 2 does not count as switched on and raises no error. FenceBreakMatch then
        // takes the config setting and not the 7 of the file.
        EXPECT_FALSE(pool.FenceMatchEnable);
        EXPECT_EQ(pool.FenceBreakMatch, MatchConfig::Cof_FenceBreakNormalRoundMatch);
        EXPECT_EQ(pool.MissionMaxPriority, Mission_Ice);

        // The same gift text gave two entries above and gives one now, because 47 is left out with
        // this setting. The setting stays at 1 for the load after it, whose text has no 47.
        MatchConfig::Cof_MatchSquare = 1;
        EXPECT_EQ(load(R"({"giftRandomEle": [47, 1, 5, 14, 1, 5]})")->pool->giftRandomDataList.size(), 1u);
        // A gift becomes its element in its own cell, so four-cell kinds (jelly cake 54) are left out.
        const auto gifts = load(R"({"giftRandomEle": [54, 1, 5, 14, 1, 5]})");
        ASSERT_EQ(gifts->pool->giftRandomDataList.size(), 1u);
        EXPECT_EQ(gifts->pool->giftRandomDataList[0].type, Ele_Ice);
    });
}

TEST(LevelDataLoader, DropRulesByVersion) {
    onFreshThread([] {
        // In version 2 the suffix of a walnut key is the level and its value the weight, and the
        // values also add up to the minimum on the board: 2 for level 1 and 4 for level 3 give 6.
        // liqMinCount has no say here, so the liquorice minimum is the 3 of PO_MinNum and not 9.
        const auto old = load(R"({"eVersion": 2, "PO_MinNum": 3, "walnutMinNum_1": 2, "walnutMinNum_3": 4,
                                  "liqMinCount": 9, "dropEffect": {"8": [1, 2, 3, 4, 5, 6, 7, 8], "17": [1, 2, 3]}})");
        const auto& rules = old->pool->elementDropControlInfoMap;
        const auto liquorice = *rules.get(DropElementType_Liquorice);
        EXPECT_EQ(liquorice->minNumOnChessboard, 3);
        EXPECT_EQ(liquorice->defaultExitData.levelProbability, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
        const auto walnut = *rules.get(DropElementType_Walnut);
        EXPECT_EQ(walnut->minNumOnChessboard, 6);
        EXPECT_EQ(walnut->defaultExitData.levelProbability, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {3, 4}}));
        EXPECT_FALSE(rules.contains(DropElementType_IceBox));
        const auto booster = *rules.get(DropElementType_Booster);
        ASSERT_EQ(booster->fixedExitData.size(), 1u);  // the short member is skipped
        // The first five numbers are weights for the levels 3, 2, 4, 5 and 1, in that order, so
        // the list 1 to 5 becomes {3, 1}, {2, 2}, {4, 3}, {5, 4}, {1, 5}. The last three are the
        // two gaps and the largest number to create.
        const ElementDropExitData& exit = *booster->fixedExitData.get(8);
        EXPECT_EQ(exit.levelProbability,
                  (std::vector<std::pair<int32_t, int32_t>>{{3, 1}, {2, 2}, {4, 3}, {5, 4}, {1, 5}}));
        EXPECT_EQ(exit.minCreateGap, 6);
        EXPECT_EQ(exit.maxCreateGap, 7);
        EXPECT_EQ(exit.maxCreateNum, 8);

        // Version 3 turns the roles round: PO_MinNum no longer makes a liquorice rule, and the wal
        // keys now build the walnut rule. A weight of 0, as in walPro_1, adds no level. The coin
        // rule has a minimum but no weights and falls back to level 1 with weight 100.
        const auto v3 = load(R"({"eVersion": 3, "PO_MinNum": 3, "walMinCount": 2, "walMinGap": 1, "walMaxGap": 4,
                                 "walPro_1": 0, "walPro_2": 30, "coinMinCount": 1, "dropEffect": {}})");
        const auto& newRules = v3->pool->elementDropControlInfoMap;
        EXPECT_FALSE(newRules.contains(DropElementType_Liquorice));
        const auto walnut3 = *newRules.get(DropElementType_Walnut);
        EXPECT_EQ(walnut3->defaultExitData.maxCreateGap, 4);
        EXPECT_EQ(walnut3->defaultExitData.levelProbability, (std::vector<std::pair<int32_t, int32_t>>{{2, 30}}));
        EXPECT_EQ((*newRules.get(DropElementType_Coin))->defaultExitData.levelProbability,
                  (std::vector<std::pair<int32_t, int32_t>>{{1, 100}}));
        EXPECT_TRUE(newRules.contains(DropElementType_Booster));  // stored even with no member

        const auto fixed = load(R"({"fixedDrop": {"17": [1, 0, 3, 4], "8": []}})");
        const auto& queues = fixed->pool->fixedDropOutDataList;
        EXPECT_EQ(queues.begin()->first, 17);  // file order
        // A queue is read in pairs of colour index and effect type: 1, 0 is colour A without an
        // effect, and 3, 4 is colour C with a bomb.
        EXPECT_EQ(*queues.get(17), (std::vector<std::pair<PiecesType, PiecesEffectType>>{
                                       {PiecesType_A, PiecesEffect_None}, {PiecesType_C, PiecesEffect_Bomb}}));
    });
}

TEST(LevelDataLoader, ScansListElementKindsAndMissionTargets) {
    onFreshThread([] {
        // No level is loaded into this pool first, so the scans have to get everything from the
        // text they are given.
        Loaded level;
        const std::string text = R"({"eVersion": 3,
            "color": [[10, 0, 1, 6, 12, 0, 1, 7]], "colorEnable": [1, 1, 1, 1, 0, 0, 1],
            "element": [[[26, 1, 34, 1], [34, 1, 38, 1], [31, 1, 27, 1, 2]]],
            "transmit": [[0, 0, 1, 1]], "curtain": [], "walMinCount": 1, "chameleon": [3, 1],
            "mission": [7, 4, 44, 3, 11, 999, 26, 999, 25, 5, 25, 5, 1, 10, 1, 5]})";
        LevelDataLoader::ElementCountMap elements;
        level.loader.loadElementTypeWithData(text, elements);
        // A kind without an entry gives a null pointer, which counts as 0 here. An expectation of
        // 0 therefore does not tell an absent entry from a stored zero.
        const auto count = [&elements](MyElement e) {
            const int32_t* value = elements.get(e);
            return value ? *value : 0;
        };
        EXPECT_EQ(count(Ele_Liquorice), 1);
        EXPECT_EQ(count(Ele_Chameleon), 2);  // a chameleon piece and the chameleon rule
        EXPECT_EQ(count(Ele_Gift), 1);
        EXPECT_EQ(count(Ele_Balloon), 1);
        EXPECT_EQ(count(Ele_Jam), 2);
        EXPECT_EQ(count(Ele_Transmit_In), 1);
        EXPECT_EQ(count(Ele_Curtain), 0);
        // This one comes from the drop rule that walMinCount sets up, so a kind that the rules can
        // drop in is listed as well as those lying on the board.
        EXPECT_EQ(count(Ele_Waltnut), 1);
        EXPECT_EQ(count(Ele_CollectA), 4);
        EXPECT_EQ(count(Ele_Coin), 1);
        EXPECT_EQ(count(Ele_Chocolate), 1);  // a chocolate machine makes chocolate

        LevelDataLoader::MissionCountMap missions;
        // The scan treats repeated types differently from a full load: a load keeps the last pair
        // for a type, while here 10 and 5 become 15. A count of 999 means all of them and is
        // replaced by what the scan finds in the text, so the number itself must not turn up in
        // the map.
        level.loader.loadMissionWithData(text, missions);
        EXPECT_EQ(*missions.get(Mission_Chocolate), 1);    // all chocolates: the white one
        EXPECT_EQ(*missions.get(Mission_Marshmallow), 1);  // all lumps: one
        EXPECT_EQ(*missions.get(Mission_Jam), 6);          // 5 - 2, twice
        EXPECT_EQ(*missions.get(Mission_ColorA), 15);      // pairs of one type add up
    });
}
