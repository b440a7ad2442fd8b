/*
 * Checks how MatchConfig turns YAML text into its static Cof_ settings and what those hold after a
 * load that fails. Many cases take the shipped tuning file, edit it as plain text with withValue,
 * withoutKey or renamedKey, and load the result. loadError does the same for a text that has to be
 * refused and hands back the ConfigError, whose key is compared. The settings outlive a single
 * load, so a case that counts on built-in values has to run in its own onFreshThread body. The
 * scalar parsers are also called directly, and the last tests load files by name below
 * ResourceRoot.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/TestSupport.h"
#include "engine/foundation/MatchConfig.h"

using MatchThree::ConfigError;
namespace fs = std::filesystem;

namespace {

// Read from disk at the first call and then shared. The initialisation of a local static is
// thread-safe, which matters because callers sit on different threads. The edit helpers take their
// text by value, so this copy stays as it was read.
const std::string& shippedTuningText() {
    static const std::string text = readFile(fs::path(M3_RES_DIR) / "json" / "MatchThreeConfig.yaml");
    return text;
}

// Uses the stream overload. The overload for a std::string takes a resource name, so handing it
// the text directly would make it look for a file of that name.
void load(const std::string& text) {
    std::istringstream input(text);
    MatchConfig::Cof_SetConfigData(input);
}

// End of the value that starts at `valueAt`: a flow sequence or mapping may span several lines.
std::size_t valueEnd(const std::string& text, std::size_t valueAt) {
    // Gives npos when nothing but spaces is left, and the size check on the next line then keeps
    // text[first] from being read. For a list or mapping the result lies just behind the first
    // closing bracket, so a nested value would be cut off too early.
    const std::size_t first = text.find_first_not_of(' ', valueAt);
    if (first < text.size() && (text[first] == '[' || text[first] == '{'))
        return text.find(text[first] == '[' ? ']' : '}', first) + 1;
    // A plain value ends at its newline, which is not part of it. A comment behind the value on
    // the same line is, and goes when the value is replaced.
    return text.find('\n', valueAt);
}

// Replaces the value of the first key "key" found after the first occurrence of `after`.
std::string withValue(std::string text, const std::string& key, const std::string& value, const std::string& after = "") {
    // An empty `after` is found at position 0, so the search covers the whole text. Keys are
    // matched as bare text, so the first hit counts even if it is the end of a longer key or
    // stands in another section; `after` is the means to steer past such hits.
    const std::size_t from = text.find(after);
    const std::size_t keyAt = text.find(key + ":", from == std::string::npos ? 0 : from);
    // Not a ConfigError, so a mistyped key in a test cannot pass for the refusal that the test
    // expects.
    if (from == std::string::npos || keyAt == std::string::npos) throw std::logic_error("no key " + key);
    const std::size_t valueAt = keyAt + key.size() + 1;
    // The space is needed: in YAML a plain key and its value must be separated by a colon followed
    // by white space.
    return text.replace(valueAt, valueEnd(text, valueAt) - valueAt, " " + value);
}

// Drops the first key "key" with its value and indent.
std::string withoutKey(std::string text, const std::string& key) {
    const std::size_t keyAt = text.find(key + ":");
    if (keyAt == std::string::npos) throw std::logic_error("no key " + key);
    // On the first line rfind finds no newline, and npos + 1 wraps to 0, which is the right start
    // there too.
    const std::size_t lineStart = text.rfind('\n', keyAt) + 1;
    // The extra 1 takes the newline behind the value along, so the whole line goes, or all the
    // lines of a list that spans several.
    return text.erase(lineStart, valueEnd(text, keyAt + key.size() + 1) + 1 - lineStart);
}

// Hides a key while its value, or the whole section indented below it, stays in the file. That
// sets apart an absent section from one that is empty.
std::string renamedKey(std::string text, const std::string& key, const std::string& newKey) {
    const std::size_t keyAt = text.find(key + ":");
    if (keyAt == std::string::npos) throw std::logic_error("no key " + key);
    return text.replace(keyAt, key.size(), newKey);
}

// The ConfigError the load raises, or a failure when it raises none.
ConfigError loadError(const std::string& text) {
    try {
        load(text);
    } catch (const ConfigError& error) {
        return error;
    }
    // Reached only when the load returned normally. Exceptions other than ConfigError are not
    // caught above, so they fail the test as well.
    throw std::logic_error("the load did not fail");
}

using Weights = std::vector<std::pair<int32_t, int32_t>>;

// Copies the entries in the order in which the collection yields them, so a comparison checks
// their order along with their values.
Weights weights() { return {MatchConfig::Cof_StepToEffectWeight.begin(), MatchConfig::Cof_StepToEffectWeight.end()}; }

// Owns one folder on disk for as long as the object lives. Objects in one scope are destroyed in
// reverse order, so a folder that another one links to should be declared first.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "m3config-XXXXXX").string();
        // mkdtemp writes the final name over the six X characters, so it needs a writable buffer
        // and they must come last. If it fails, the constructor throws, the destructor does not
        // run and there is nothing to remove.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    // remove_all deletes a symbolic link itself and does not follow it, so a linked folder
    // elsewhere keeps its content.
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

    void write(const fs::path& relative, const std::string& text) const {
        // An ofstream does not create folders, so the parents of a name such as
        // json/MatchThreeConfig.yaml have to exist first.
        fs::create_directories((path_ / relative).parent_path());
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk when write returns. Binary mode keeps the bytes as given.
        std::ofstream(path_ / relative, std::ios::binary) << text;
    }

private:
    fs::path path_;
};

}  // namespace

// These are the values a setting still has when a load stops before its key or the chosen section
// does not supply it. Later tests lean on some of them, such as 3.32 for the slant speed and the
// column number 0.
TEST(MatchConfig, BuiltInDefaultsHoldBeforeAnyLoad) {
    onFreshThread([] {
        EXPECT_EQ(MatchConfig::Cof_ColumnNum, 0);
        EXPECT_EQ(MatchConfig::Cof_RowNum, 0);
        EXPECT_EQ(MatchConfig::Cof_TileWidth, 0.71f);
        EXPECT_EQ(MatchConfig::Cof_TileHeight, 0.71f);
        EXPECT_EQ(MatchConfig::Cof_DropModel, 2);
        EXPECT_EQ(MatchConfig::Cof_BombMatchHandleType, 0);
        EXPECT_TRUE(MatchConfig::Cof_NormalMatchWaitDrop);
        EXPECT_FALSE(MatchConfig::Cof_JellyBombTriggerImmediately);
        EXPECT_EQ(MatchConfig::Cof_SlantDropSpeed, 3.32f);
        EXPECT_EQ(MatchConfig::Cof_UseItemShuffleWaitTime, 5.5f);
        EXPECT_EQ(MatchConfig::Cof_Score_ItemBearBottomIce, 10000);
        EXPECT_TRUE(MatchConfig::Cof_StepToEffectWeight.empty());
        EXPECT_TRUE(MatchConfig::Cof_Match_Bomb_Range.empty());
        EXPECT_TRUE(MatchConfig::Cof_CompleteMissionDelayTimeInfo.empty());
    });
}

TEST(MatchConfig, ShippedFileReadsEverySettingWithItsChosenValues) {
    onFreshThread([] {
        load(shippedTuningText());
        EXPECT_EQ(MatchConfig::settingsReadByLastLoad(), 219);  // every scalar of model A and the four collections
        EXPECT_EQ(MatchConfig::Cof_ColumnNum, 9);
        EXPECT_EQ(MatchConfig::Cof_RowNum, 9);
        EXPECT_EQ(MatchConfig::Cof_BombMatchHandleType, 1);
        EXPECT_EQ(MatchConfig::Cof_BombWithBombHandleType, 1);
        // A range is a flat list with two numbers for each cell and leaves out the centre. The
        // diamond of radius 2 has 13 cells with its centre, so 12 cells make 24 numbers; the 5x5
        // block has 25, so 24 cells make 48.
        EXPECT_EQ(MatchConfig::Cof_Match_Bomb_Range.size(), 24u);  // 12 cells of the radius-2 diamond
        EXPECT_EQ(MatchConfig::Cof_Match_BombWithBomb_Range.size(), 48u);  // 24 cells of the 5x5 block
        EXPECT_EQ(weights(), (Weights{{1, 10}, {2, 5}, {3, 5}, {4, 10}}));
    });
}

TEST(MatchConfig, ValuesOfEveryKindComeFromTheFile) {
    onFreshThread([] {
        std::string text = shippedTuningText();
        text = withValue(text, "Option_SwapWithEmptyPosEnable", "True");
        text = withValue(text, "Option_StepToEffectFish", "3");
        text = withValue(text, "Base_TransDropSpeedStart", "0.5");
        text = withValue(text, "Time_SwapPieces", "0.45");
        // The value is written in quotes here and still has to read as the number 401.
        text = withValue(text, "Score_ItemEgg", "\"401\"");
        text = withValue(text, "ExcludePiecesType", "[3, 5]");
        text = withValue(text, "CompleteMissionDelayTimeInfo", "{9: 0.5, 1: 1.25}");
        load(text);
        EXPECT_TRUE(MatchConfig::Cof_SwapWithEmptyPosEnable);
        EXPECT_EQ(MatchConfig::Cof_StepToEffectFish, 3);
        EXPECT_EQ(MatchConfig::Cof_TransDropSpeedStart, 0.5f);
        EXPECT_EQ(MatchConfig::Cof_SwapPiecesTime, 0.45f);
        EXPECT_EQ(MatchConfig::Cof_Score_ItemEgg, 401);
        EXPECT_EQ(MatchConfig::Cof_ExcludePiecesType, (std::vector<int32_t>{3, 5}));
        const std::vector<std::pair<int32_t, float>> delays(MatchConfig::Cof_CompleteMissionDelayTimeInfo.begin(),
                                                            MatchConfig::Cof_CompleteMissionDelayTimeInfo.end());
        EXPECT_EQ(delays, (std::vector<std::pair<int32_t, float>>{{9, 0.5f}, {1, 1.25f}}));
        // The weights are derived from options while loading. Option_StepToEffectFish is the
        // weight of entry 1, so setting it to 3 turns the shipped {1, 10} into {1, 3}.
        EXPECT_EQ(weights().front(), (std::pair<int32_t, int32_t>{1, 3}));
    });
}

// Each scalar key, set alone to a value of its own, changes its own setting and no other.
TEST(MatchConfig, EachKeyLandsInItsOwnSetting) {
    onFreshThread([] {
        using Value = std::variant<int32_t, float, bool>;
        const auto keys = MatchConfig::scalarKeys();
        // Each target is a pointer to a setting, and the visit copies the value behind it. The
        // values come out in the order of keys, so one index means the same setting in keys,
        // before and after.
        auto snapshot = [&keys] {
            std::vector<Value> values;
            for (const auto& key : keys) std::visit([&values](auto* target) { values.emplace_back(*target); }, key.target);
            return values;
        };
        const std::string& text = shippedTuningText();
        load(text);
        const std::vector<Value> before = snapshot();
        // The load also counts the four collections, which are not scalars, hence the 4. If a
        // scalar were read without being listed in scalarKeys, the loop would skip it silently,
        // and this comparison catches that.
        ASSERT_EQ(static_cast<int32_t>(keys.size()) + 4, MatchConfig::settingsReadByLastLoad());

        // The leading newline makes the match start a line. The two positions bound the model A
        // section, which works only while model A comes before model B in the file.
        const std::size_t sectionAt = text.find("\nOption_Model_A:");
        const std::size_t sectionEnd = text.find("\nOption_Model_B:");
        ASSERT_LT(sectionAt, sectionEnd);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string key = keys[i].key;
            SCOPED_TRACE(key);
            // A root key starts its line; a section key is indented inside the model A section.
            const std::size_t keyAt = keys[i].inModelSection ? text.find(" " + key + ":", sectionAt) + 1
                                                             : text.find("\n" + key + ":") + 1;
            // Both searches add 1 to step over the character in front of the key. When nothing is
            // found, npos + 1 wraps to 0, so 0 means that the key is missing.
            ASSERT_NE(keyAt, 0u);
            if (keys[i].inModelSection) {
                // A key such as Option_DropModel stands in both sections. A hit behind this bound
                // would edit model B's value, which this load does not read.
                ASSERT_LT(keyAt, sectionEnd);
            }
            // A value other than its own: a flipped switch, a mode 0/1 swapped, a number moved, a float
            // that reads back exactly.
            const Value wanted = std::visit(
                [](const auto& old) -> Value {
                    using T = std::decay_t<decltype(old)>;
                    // Swapping 0 and 1 keeps the mode options within the two values that a load
                    // accepts: 0 becomes 1 and 1 becomes 0, while a number such as 9 becomes 10.
                    // Adding 1 throughout would turn mode 1 into 2 and get the file refused.
                    if constexpr (std::is_same_v<T, bool>) return !old;
                    else if constexpr (std::is_same_v<T, int32_t>) return old == 0 || old == 1 ? 1 - old : old + 1;
                    else return old == 4321.25f ? 1234.5f : 4321.25f;
                },
                before[i]);
            const std::string written = std::visit(
                [](const auto& v) -> std::string {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
                    else if constexpr (std::is_same_v<T, int32_t>) return std::to_string(v);
                    else {
                        // A stream prints six significant digits by default. 4321.25 has exactly
                        // six and 1234.5 has five, so neither is rounded, and both are exact in
                        // binary, so the value read back compares equal.
                        std::ostringstream out;
                        out << v;
                        return out.str();
                    }
                },
                wanted);
            // Edited by position and not through withValue, because the key has already been
            // located in the right section.
            std::string changed = text;
            const std::size_t valueAt = keyAt + key.size() + 1;
            changed.replace(valueAt, changed.find('\n', valueAt) - valueAt, " " + written);
            load(changed);
            const std::vector<Value> after = snapshot();
            for (std::size_t j = 0; j < keys.size(); ++j) {
                if (j == i)
                    EXPECT_EQ(after[j], wanted) << "its own setting";
                else
                    EXPECT_EQ(after[j], before[j]) << "also changed: the setting of " << keys[j].key;
            }
            // Returns to the shipped values, so each pass starts from the state held in `before`.
            load(text);
        }
    });
}

TEST(MatchConfig, BowlingScoreHasNoKey) {
    onFreshThread([] {
        // Both lines are added at the root of the file. Neither name is one the reader looks for,
        // and keys it does not know raise no error, so the score stays at 100.
        load(shippedTuningText() + "Score_ItemBowling: 5\nCof_Score_ItemBowling: 5\n");
        EXPECT_EQ(MatchConfig::Cof_Score_ItemBowling, 100);
    });
}

TEST(MatchConfig, MissingKeyRaisesAnErrorNamingIt) {
    // The list draws on options, base values, times, scores and collections. Each of these keys is
    // required: leaving one out stops the load and does not fall back quietly to the built-in
    // value.
    for (const std::string key : {"Option_GameModel", "Option_DropModel", "Base_TileWidth", "Base_TransDropSpeedStart",
                                  "Base_VerticalDropMaxSpeed", "Time_BombWithBombGap", "Score_ItemCupHolder",
                                  "ExcludePiecesType", "Match_BombWithBomb_Range", "CompleteMissionDelayTimeInfo"}) {
        SCOPED_TRACE(key);
        onFreshThread([&] {
            const ConfigError error = loadError(withoutKey(shippedTuningText(), key));
            EXPECT_EQ(error.key(), key);
            EXPECT_NE(std::string(error.what()).find(key), std::string::npos);
        });
    }
    onFreshThread([] {
        // The section's content is still there under another name, yet the error names the section
        // and not the first key inside it. Adding the name again with a plain 3 gives the same
        // key, so being present is not enough.
        const std::string withoutSection = renamedKey(shippedTuningText(), "Option_Model_A", "Spare");
        EXPECT_EQ(loadError(withoutSection).key(), "Option_Model_A");
        EXPECT_EQ(loadError(withoutSection + "Option_Model_A: 3\n").key(), "Option_Model_A");  // not a mapping
    });
}

// A failed load keeps what it read before the failing key and leaves the rest as it was.
TEST(MatchConfig, FailedLoadIsNotRolledBack) {
    onFreshThread([] {
        std::string text = withValue(shippedTuningText(), "Option_SwapWithEmptyPosEnable", "true");
        // Must differ from the built-in 0.049, or the check below could not tell whether this
        // value was read before the load stopped.
        text = withValue(text, "Base_VerticalDropSpeedStart", "0.9");
        EXPECT_EQ(loadError(withoutKey(text, "Base_TransDropSpeedStart")).key(), "Base_TransDropSpeedStart");
        EXPECT_TRUE(MatchConfig::Cof_SwapWithEmptyPosEnable);         // option read before it
        EXPECT_EQ(MatchConfig::Cof_ColumnNum, 9);                      // root base key read before it
        EXPECT_EQ(MatchConfig::Cof_VerticalDropSpeedStart, 0.049f);    // read after it: default kept
        EXPECT_TRUE(MatchConfig::Cof_StepToEffectWeight.empty());      // rebuilt only by a complete load
    });
}

TEST(MatchConfig, MalformedNodesRaiseErrorsNamingTheKey) {
    // These values have the wrong shape for their key, such as a list where a scalar belongs or a
    // scalar where a list does, and that stops the load. A scalar that merely cannot be read as a
    // number is treated otherwise and gives 0.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Time_SwapPieces", "[1]"},
        {"Base_ColumnNum", "{a: 1}"},
        {"ExcludePiecesType", "3"},
        {"ExcludePiecesType", "[[1]]"},
        {"Match_Bomb_Range", "~"},
        {"CompleteMissionDelayTimeInfo", "[1, 2]"},
        {"CompleteMissionDelayTimeInfo", "{1: [0.5]}"},
        {"CompleteMissionDelayTimeInfo", "{1: 0.5, 01: 0.7}"},  // both read as mission type 1
        {"CompleteMissionDelayTimeInfo", "{x: 0.5, y: 0.7}"},   // unreadable keys both read as 0
    };
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key + ": " + value);
        onFreshThread([&] { EXPECT_EQ(loadError(withValue(shippedTuningText(), key, value)).key(), key); });
    }
}

TEST(MatchConfig, TextWithoutAMappingRootIsRefused) {
    // A lone "," once made the reader produce empty documents until memory ran out.
    for (const std::string text : {"", "# only a comment\n", "- 1\n- 2\n", "just text", ",", "--- 1\n--- {a: 1}\n"}) {
        SCOPED_TRACE(text);
        onFreshThread([&] { EXPECT_THROW(load(text), ConfigError); });
    }
}

TEST(MatchConfig, ScalarsThatDoNotReadGiveZeroOrFalse) {
    onFreshThread([] {
        // YAML 1.1 counts yes as true, but boolParse does not, so a setting that is on by default
        // ends up off here.
        std::string text = withValue(shippedTuningText(), "Option_NormalMatchWaitDrop", "yes");
        text = withValue(text, "Option_CrossMatchBreakEnable", "True");
        text = withValue(text, "Base_ColumnNum", "9.0");
        // The quotes keep the spaces in the value, and they are trimmed when it is read. The
        // result -2 is stored as it is, so the loader does not check the row number for a sensible
        // range.
        text = withValue(text, "Base_RowNum", "\" -2 \"");
        text = withValue(text, "Time_SwapPieces", "0,3");
        text = withValue(text, "Time_ForceSwap", "");
        load(text);
        EXPECT_FALSE(MatchConfig::Cof_NormalMatchWaitDrop);
        EXPECT_TRUE(MatchConfig::Cof_CrossMatchBreakEnable);
        EXPECT_EQ(MatchConfig::Cof_ColumnNum, 0);
        EXPECT_EQ(MatchConfig::Cof_RowNum, -2);
        EXPECT_EQ(MatchConfig::Cof_SwapPiecesTime, 0.0f);
        EXPECT_EQ(MatchConfig::Cof_ForceSwapTime, 0.0f);
    });
}

TEST(MatchConfig, IntParseReadsWholeNumbersOnly) {
    // A text that is not entirely a whole number gives 0, and so does 2147483648, one past the
    // largest int32_t, which is not clamped. A caller therefore cannot tell an unreadable text
    // from a written 0.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {" -2 ", -2}, {"+7", 7}, {"\t12\n", 12}, {"007", 7}, {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"2147483648", 0}, {"9.0", 0}, {"1,000", 0}, {"0x10", 0}, {"- 2", 0}, {"12a", 0}, {"", 0}, {"-", 0}, {"+-1", 0},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(MatchConfig::intParse(text), expected) << '"' << text << '"';
}

TEST(MatchConfig, FloatParseReadsInvariantDecimals) {
    // 1e39 is beyond the largest float, about 3.4e38, and gives 0 and not infinity. Plain strtof
    // would not do in its place: it accepts inf, NaN and hexadecimal such as 0x1p3, and would read
    // 1e as 1.
    const std::vector<std::pair<std::string, float>> cases = {
        {"0.3", 0.3f}, {" -1.5e2 ", -150.0f}, {".5", 0.5f}, {"5.", 5.0f}, {"1E+3", 1000.0f}, {"+2", 2.0f},
        {"0,3", 0.0f}, {"1,000.5", 0.0f}, {"inf", 0.0f}, {"NaN", 0.0f}, {"1e39", 0.0f}, {"e5", 0.0f}, {".", 0.0f},
        {"1e", 0.0f}, {"0x1p3", 0.0f}, {"+-1.5", 0.0f}, {"", 0.0f},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(MatchConfig::floatParse(text), expected) << '"' << text << '"';
}

TEST(MatchConfig, BoolParseIsTrueOnlyForTheWordTrue) {
    // White space is trimmed at the ends and case is ignored, but the rest must be exactly the
    // word, so "t rue" and "truex" are false.
    for (const std::string text : {"true", "True", " TRUE ", "tRuE\n"}) EXPECT_TRUE(MatchConfig::boolParse(text)) << text;
    for (const std::string text : {"false", "1", "yes", "on", "truex", "t rue", ""}) EXPECT_FALSE(MatchConfig::boolParse(text)) << text;
}

// Only the chosen section is read; the slant and portal speeds come from model A alone.
TEST(MatchConfig, GameModelChoosesTheSection) {
    struct Case {
        std::string model;
        bool modelA;
    };
    // The model is given as text to cover odd spellings as well. Spaces around 1 do no harm, while
    // 2, 0 and the unreadable abc all lead to model B without an error.
    for (const Case& c : {Case{"1", true}, Case{" 1 ", true}, Case{"2", false}, Case{"0", false}, Case{"abc", false}}) {
        SCOPED_TRACE(c.model);
        onFreshThread([&] {
            std::string text = withValue(shippedTuningText(), "Option_GameModel", c.model);
            // Both sections have an Option_DropModel, so the last argument names the section to
            // search from. Without it both edits would hit the first one in the file, and the
            // result would not show which section was read.
            text = withValue(text, "Option_DropModel", "1", "Option_Model_A:");
            text = withValue(text, "Option_DropModel", "3", "Option_Model_B:");
            text = withValue(text, "Base_SlantDropSpeed", "4.5");
            // Differs from the built-in 3.32 and from the 4.5 in the file, so the check can tell a
            // kept value from one that was reset or read.
            MatchConfig::Cof_SlantDropSpeed = 7.0f;  // as a script might have set it
            load(text);
            EXPECT_EQ(MatchConfig::Cof_DropModel, c.modelA ? 1 : 3);
            EXPECT_EQ(MatchConfig::Cof_SlantDropSpeed, c.modelA ? 4.5f : 7.0f);
            // The difference of 3 is the number of settings that only model A supplies. A new
            // setting in the reader changes these totals, and the 219 expected for the shipped
            // file with them.
            EXPECT_EQ(MatchConfig::settingsReadByLastLoad(), c.modelA ? 219 : 216);
        });
    }
}

TEST(MatchConfig, ModelBNeedsNoModelASection) {
    onFreshThread([] {
        std::string text = withValue(shippedTuningText(), "Option_GameModel", "2");
        // The same renaming is an error while model A is chosen. With model 2 the section is not
        // needed, and the slant speed keeps its built-in value.
        load(renamedKey(text, "Option_Model_A", "Spare_Model_A"));
        EXPECT_EQ(MatchConfig::Cof_SlantDropSpeed, 3.32f);
    });
}

TEST(MatchConfig, SecondLoadReplacesCollections) {
    onFreshThread([] {
        std::string text = withValue(shippedTuningText(), "ExcludePiecesType", "[3, 5]");
        text = withValue(text, "CompleteMissionDelayTimeInfo", "{9: 0.5}");
        load(text);
        MatchConfig::Cof_SetEffectCreateRatio(5, 3);
        // Appending instead of replacing would show as range sizes of 48 and 96, a doubled list of
        // excluded types and the entry for 5 left among the weights.
        load(text);
        EXPECT_EQ(MatchConfig::Cof_ExcludePiecesType, (std::vector<int32_t>{3, 5}));
        EXPECT_EQ(MatchConfig::Cof_Match_Bomb_Range.size(), 24u);
        EXPECT_EQ(MatchConfig::Cof_Match_BombWithBomb_Range.size(), 48u);
        EXPECT_EQ(MatchConfig::Cof_CompleteMissionDelayTimeInfo.size(), 1u);
        EXPECT_EQ(weights(), (Weights{{1, 10}, {2, 5}, {3, 5}, {4, 10}}));  // the script's entry is dropped
    });
}

TEST(MatchConfig, SetEffectCreateRatioChangesInPlaceOrAppends) {
    onFreshThread([] {
        load(shippedTuningText());
        MatchConfig::Cof_SetEffectCreateRatio(5, 3);
        // A ratio of 0 does not remove the entry: {2, 0} stays in its old place, while 5, which
        // was not there before, goes to the end.
        MatchConfig::Cof_SetEffectCreateRatio(2, 0);
        EXPECT_EQ(weights(), (Weights{{1, 10}, {2, 0}, {3, 5}, {4, 10}, {5, 3}}));
    });
}

// Option_VerticalMatchUnlock has no test of its own and is what remains at the end. Another key
// added to the test below needs its own line here, or it would be compared with the wrong setting.
int32_t modeSetting(const std::string& key) {
    if (key == "Option_BombMatchHandleType") return MatchConfig::Cof_BombMatchHandleType;
    if (key == "Option_BombPropMatchHandleType") return MatchConfig::Cof_BombPropMatchHandleType;
    if (key == "Option_BombWithBombHandleType") return MatchConfig::Cof_BombWithBombHandleType;
    return MatchConfig::Cof_VerticalMatchUnlockType;
}

// Strike and release modes other than 0 and 1 have no behaviour: the effect records would never
// finish and the battle would hang, so the file is refused at the key.
TEST(MatchConfig, UnplayableModesAreRefused) {
    for (const std::string key : {"Option_BombMatchHandleType", "Option_BombPropMatchHandleType",
                                  "Option_BombWithBombHandleType", "Option_VerticalMatchUnlock"}) {
        for (const std::string value : {"2", "-1"}) {
            SCOPED_TRACE(key + ": " + value);
            onFreshThread([&] {
                // Nothing has been loaded in this body yet, so this is the value from before any
                // load, and the refused file must leave it alone.
                const int32_t before = modeSetting(key);
                EXPECT_EQ(loadError(withValue(shippedTuningText(), key, value)).key(), key);
                EXPECT_EQ(modeSetting(key), before);  // the refused value is never stored
            });
        }
        for (const std::string value : {"0", "1"}) {
            SCOPED_TRACE(key + ": " + value);
            onFreshThread([&] { EXPECT_NO_THROW(load(withValue(shippedTuningText(), key, value))); });
        }
    }
}

TEST(MatchConfig, OddBombRangeIsRefusedAndKeepsThePreviousList) {
    for (const std::string key : {"Match_Bomb_Range", "Match_BombWithBomb_Range"}) {
        SCOPED_TRACE(key);
        onFreshThread([&] {
            // Gives the list a content worth keeping: with the built-in empty list the comparison
            // at the end would say little.
            load(shippedTuningText());
            // A reference to the live setting, so it shows what the failed load did to it, while
            // before is a copy taken ahead of that load.
            const std::vector<int32_t>& range = key == "Match_Bomb_Range" ? MatchConfig::Cof_Match_Bomb_Range
                                                                          : MatchConfig::Cof_Match_BombWithBomb_Range;
            const std::vector<int32_t> before = range;
            // Three numbers do not divide into pairs of two, so the last cell would lack its
            // second number.
            EXPECT_EQ(loadError(withValue(shippedTuningText(), key, "[1, 0, 2]")).key(), key);
            EXPECT_EQ(range, before);
        });
    }
}

TEST(MatchConfig, ResourceNameLoadsInsideTheRootAndHonoursAByteOrderMark) {
    onFreshThread([] {
        TempFolder root;
        // The three bytes are the UTF-8 byte order mark. The 7 differs from the shipped 9, so the
        // check proves that this copy was read.
        root.write("json/MatchThreeConfig.yaml", "\xEF\xBB\xBF" + withValue(shippedTuningText(), "Base_ColumnNum", "7"));
        MatchConfig::ResourceRoot = root.path().string();
        MatchConfig::Cof_SetConfigData(std::string("json/MatchThreeConfig.yaml"));
        EXPECT_EQ(MatchConfig::Cof_ColumnNum, 7);
        // A leading ./ and a doubled slash are harmless spellings of the same name. There is no
        // expectation because an exception from the call would fail the test.
        MatchConfig::Cof_SetConfigData(std::string("./json//MatchThreeConfig.yaml"));
    });
}

// Scripts choose the name, so it must not reach files outside the resource root.
TEST(MatchConfig, ResourceNamesLeavingTheRootAreRefused) {
    onFreshThread([] {
        TempFolder outside;
        // Both folders hold the complete shipped file, so a name that got through would load
        // without an error and set the column number to 9.
        outside.write("MatchThreeConfig.yaml", shippedTuningText());
        TempFolder root;
        root.write("json/MatchThreeConfig.yaml", shippedTuningText());
        // The link lies inside the root while its target does not, so a check of the name alone
        // would not notice that it leads out.
        fs::create_directory_symlink(outside.path(), root.path() / "elsewhere");
        MatchConfig::ResourceRoot = (root.path() / "json").string();
        const std::string absolute = (outside.path() / "MatchThreeConfig.yaml").string();
        // The absolute name points to a readable file, and ../json/MatchThreeConfig.yaml even
        // leads back to one inside the root, so neither is refused for want of a file. The single
        // dot is the root folder itself and not a file.
        for (const std::string& name : {absolute, std::string("../json/MatchThreeConfig.yaml"),
                                       std::string("sub/../MatchThreeConfig.yaml"), std::string(".."),
                                       std::string("../elsewhere/MatchThreeConfig.yaml"), std::string(""),
                                       std::string("missing.yaml"), std::string(".")}) {
            SCOPED_TRACE(name);
            EXPECT_THROW(MatchConfig::Cof_SetConfigData(name), ConfigError);
        }
        // With the root one level higher, the name holds no .. and begins inside the root. Only
        // following the link shows that the file lies outside.
        MatchConfig::ResourceRoot = root.path().string();
        EXPECT_THROW(MatchConfig::Cof_SetConfigData(std::string("elsewhere/MatchThreeConfig.yaml")), ConfigError);
        EXPECT_EQ(MatchConfig::Cof_ColumnNum, 0);  // nothing was read
    });
}

TEST(MatchConfig, ErrorsNeverQuoteTheFile) {
    onFreshThread([] {
        TempFolder root;
        // The first line is well formed, but the bracket in the second is never closed, so reading
        // fails in the middle of a value. The marker text stands on both lines, and the message
        // may repeat neither.
        root.write("secret.yaml", "token: s3cr3t-value\nother: [s3cr3t-value\n");
        MatchConfig::ResourceRoot = root.path().string();
        try {
            MatchConfig::Cof_SetConfigData(std::string("secret.yaml"));
            // FAIL returns from the body at once, which is allowed because the lambda returns
            // nothing.
            FAIL() << "malformed text loaded";
        } catch (const ConfigError& error) {
            EXPECT_EQ(std::string(error.what()).find("s3cr3t"), std::string::npos) << error.what();
        }
    });
}
