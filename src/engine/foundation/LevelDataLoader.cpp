/*
 * Turns level text in JSON into the contents of a MatchDataPool, and answers lighter questions
 * about a level without building it. Text is parsed into a tree, small helpers convert its values
 * into range-checked numbers, and LevelReading walks the keys in a fixed order, storing settings
 * and creating board elements as it goes. The order matters: the data version decides how later
 * keys are laid out, and the board size, held in static members of MatchDataPool, is what the cell
 * checks compare against. The listing functions reparse the text and walk the same grids through
 * the shared forEach helpers, but tally into maps instead of the pool. Malformed input is reported
 * as LevelDataError carrying the key at fault.
 */
#include "engine/foundation/LevelDataLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/elements/kinds/ItemCurtain.h"
#include "engine/elements/kinds/ItemMultiLink.h"
#include "engine/elements/kinds/ItemTransmit.h"
#include "engine/foundation/ElementDropControlData.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"

namespace MatchThree {

// With a key the message reads "key: reason"; errors about the text as a whole pass an empty key
// and show the reason alone. The bare key is kept beside the message so that a handler need not
// parse it back out.
LevelDataError::LevelDataError(const std::string& key, const std::string& reason)
    : std::runtime_error(key.empty() ? reason : key + ": " + reason), key_(key) {}

namespace {

using Json = nlohmann::ordered_json;
using Numbers = std::vector<int32_t>;

// Upper ends of the range checks made before a number from the file is cast to an enumeration. A
// kind added beyond one of these ends is refused as out of range until the constant is moved.
constexpr int32_t kLastPiecesType = PiecesType_Coin;
constexpr int32_t kLastEffectType = PiecesEffect_Gift;
constexpr int32_t kLastMissionType = Mission_Bowling;
constexpr int32_t kFirstElementId = Ele_Curtain;
constexpr int32_t kLastElementId = Ele_Bowling;

std::string cellText(int32_t column, int32_t row) {
    return "(" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// ---- structure: kinds and lengths of JSON values

Json parseLevelText(const std::string& dataString) {
    try {
        return Json::parse(dataString);
    } catch (const Json::exception& error) {
        // Syntax errors and numbers the reader cannot hold (such as 1e400) alike.
        throw LevelDataError("", std::string("not valid JSON: ") + error.what());
    }
}

// The loading functions return early on a null root before calling this, so null means an empty
// level there, while a root that is a list, text or number is an error.
void requireObjectRoot(const Json& root) {
    if (!root.is_object()) throw LevelDataError("", "the level is not a JSON object");
}

// Gives a pointer into the tree, so it is valid only while the tree lives. Null means the key is
// absent; a key that is present with a JSON null yields a real pointer, and the typed readers then
// refuse the value.
const Json* member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A number read as a 32-bit whole number, a fraction cut toward zero.
int32_t toInt(const Json& value, const std::string& key) {
    constexpr auto low = std::numeric_limits<int32_t>::min();
    constexpr auto high = std::numeric_limits<int32_t>::max();
    // The unsigned test must come first, because the library also reports unsigned numbers as
    // integers. Reading one above the 64-bit signed range as int64_t would change its value before
    // the range check saw it.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(high)) throw LevelDataError(key, "number out of range");
        return static_cast<int32_t>(value.get<uint64_t>());
    }
    if (value.is_number_integer()) {
        const auto whole = value.get<int64_t>();
        if (whole < low || whole > high) throw LevelDataError(key, "number out of range");
        return static_cast<int32_t>(whole);
    }
    if (value.is_number_float()) {
        // Cutting comes before the range check: 2.9 becomes 2, -2.9 becomes -2, and 2147483647.5
        // still fits as 2147483647.
        const double whole = std::trunc(value.get<double>());
        // Written as a negated "inside" test so that a value that compares false with everything
        // is refused too. The check has to precede the cast, since converting a double that does
        // not fit is undefined.
        if (!(whole >= low && whole <= high)) throw LevelDataError(key, "number out of range");
        return static_cast<int32_t>(whole);
    }
    throw LevelDataError(key, "must be a number");
}

// Hands back the same reference it was given, which lets callers check the kind inside a range-for
// header without copying the subtree.
const Json& asArray(const Json& value, const std::string& key) {
    if (!value.is_array()) throw LevelDataError(key, "must be an array");
    return value;
}

const Json& asObject(const Json& value, const std::string& key) {
    if (!value.is_object()) throw LevelDataError(key, "must be an object");
    return value;
}

// One entry that is not a number fails the whole list, so positions in the result match positions
// in the file. An empty array gives an empty list.
Numbers numbers(const Json& value, const std::string& key) {
    Numbers result;
    for (const Json& entry : asArray(value, key)) result.push_back(toInt(entry, key));
    return result;
}

// Numbers beyond count are kept and cause no error, so a caller that indexes below count may do so
// without testing the size again.
Numbers atLeast(const Json& value, const std::string& key, std::size_t count) {
    Numbers result = numbers(value, key);
    if (result.size() < count)
        throw LevelDataError(key, "needs at least " + std::to_string(count) + " numbers, has " +
                                      std::to_string(result.size()));
    return result;
}

// A flat list read in groups of width numbers.
Numbers tuples(const Json& value, const std::string& key, std::size_t width) {
    Numbers result = numbers(value, key);
    // An empty list passes, as 0 is a multiple of every width; 5 numbers at width 2 are refused.
    // Callers can therefore step by width and read the whole group without a bounds test.
    if (result.size() % width != 0)
        throw LevelDataError(key, "holds " + std::to_string(result.size()) + " numbers, not a multiple of " +
                                      std::to_string(width));
    return result;
}

// Reads an object member name as a number. A leading minus is accepted here, so "-5" gives -5 and
// is turned down later by checkCode. Leading zeros are accepted as well, so "7" and "07" give the
// same code.
int32_t decimalName(const std::string& name, const std::string& key) {
    const bool negative = !name.empty() && name.front() == '-';
    const std::string digits = negative ? name.substr(1) : name;
    if (digits.empty() || digits.size() > 10 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        throw LevelDataError(key, "member name \"" + name + "\" is not a decimal cell code");
    // At most ten digits reach this point, so stoll cannot overflow: "9999999999" fits 64 bits and
    // is then refused by the 32-bit check below.
    const int64_t value = (negative ? -1 : 1) * std::stoll(digits);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw LevelDataError(key, "member name \"" + name + "\" is out of range");
    return static_cast<int32_t>(value);
}

// Walks the element grid: rows of cells, each cell a flat list of entries (id, level, options).
using ElementVisitor =
    std::function<void(int32_t column, int32_t row, int32_t id, int32_t level, const std::array<int32_t, 4>& options)>;

// Calls visit once per entry, in file order, with the cell's column and row taken from its
// position in the grid. Neither the id nor the cell is checked here; a visitor that casts or
// indexes with them has to do that itself.
void forEachElementEntry(const Json& grid, int32_t dataVersion, const ElementVisitor& visit) {
    const std::string key = "element";
    int32_t row = 0;
    for (const Json& rowNode : asArray(grid, key)) {
        int32_t column = 0;
        for (const Json& cellNode : asArray(rowNode, key)) {
            const Numbers entries = numbers(cellNode, key);
            // The step is made in the body because entries differ in width: id, level, then as
            // many options as the id takes. A cell holding an Ele_TransBoard followed by an
            // Ele_Jam has 4 + 2 numbers, so i goes 0, 4, 6.
            for (std::size_t i = 0; i < entries.size();) {
                const int32_t id = entries[i];
                const auto optionCount = static_cast<std::size_t>(
                    LevelDataLoader::getElementOptionPropertyCount(static_cast<MyElement>(id), dataVersion));
                // Tested before the level or an option is read. A lone id with no options gives 0
                // + 2 + 0 > 1 and is refused, so entries[i + 1] below is in bounds.
                if (i + 2 + optionCount > entries.size())
                    throw LevelDataError(key, "the entry of element " + std::to_string(id) + " at " +
                                                  cellText(column, row) + " is cut short: it needs a level and " +
                                                  std::to_string(optionCount) + " options");
                // Options the element does not take stay 0. The array holds four because that is
                // the largest number getElementOptionPropertyCount returns; a kind with more would
                // write past its end.
                std::array<int32_t, 4> options{};
                for (std::size_t o = 0; o < optionCount; ++o) options[o] = entries[i + 2 + o];
                visit(column, row, id, entries[i + 1], options);
                i += 2 + optionCount;
            }
            // Counted for an empty cell too, so an empty list still holds its place and the cells
            // after it keep their columns.
            ++column;
        }
        ++row;
    }
}

// Pairs (piece type, effect type) of the pieces grid.
void forEachPiecesPair(const Json& grid, const std::function<void(int32_t, int32_t, int32_t, int32_t)>& visit) {
    // A row is one flat list, two numbers per cell: the row [1, 0, 3, 2] visits column 0 with (1,
    // 0) and column 1 with (3, 2). Rows may differ in length.
    int32_t row = 0;
    for (const Json& rowNode : asArray(grid, "color")) {
        const Numbers pairs = tuples(rowNode, "color", 2);
        for (std::size_t i = 0; i < pairs.size(); i += 2)
            visit(static_cast<int32_t>(i / 2), row, pairs[i], pairs[i + 1]);
        ++row;
    }
}

// An absent version counts as 0 here, whereas LevelReading::run leaves the loader's current value
// alone when the key is absent.
int32_t versionOf(const Json& root) {
    const Json* version = member(root, "eVersion");
    return version ? toInt(*version, "eVersion") : 0;
}

// ---- the full reader

class LevelReading {
public:
    // Keeps references only: the pool and the tree must outlive the reading, and the version is
    // written straight through to the loader's own member.
    LevelReading(MatchDataPool& pool, const Json& root, int32_t& dataVersion)
        : pool(pool), root(root), dataVersion(dataVersion) {}

    // The steps stop at the first bad value, and what earlier steps stored stays in the pool.
    // Version and board size come first because the element layout, the drop rules and the cell
    // checks depend on them. Elements are placed before transmits and curtains, so the
    // whole-element check of readElements sees the element grid without those two.
    void run() {
        if (const Json* v = member(root, "eVersion")) dataVersion = toInt(*v, "eVersion");
        readBoardSize();
        // Comes after the size is set and before the first reader that stores into the pool, so
        // the data starts out under the new board size.
        pool.initData();
        readColorEnable();
        readPieces();
        readColorProbability();
        readFishFixedTarget();
        readDropRules();
        readChameleon();
        if (const Json* v = member(root, "eggNum"))
            pool.EggCreateNum = checkRange(toInt(*v, "eggNum"), 0, boardCells(), "eggNum", "hatch count");
        readElements();
        readTransmits();
        readCurtains();
        readMissions();
        readFocus();
        readRandomElement();
        readCollectExpect();
        readRandomBear();
        readGiftRandomEle();
        readMultiCBRandomEle();
        readMagicboxPriority();
        if (const Json* v = member(root, "magicboxMatchNum")) pool.MagicboxMatchNum = toInt(*v, "magicboxMatchNum");
        readSwitch("fenceMatchEnable", pool.FenceMatchEnable);
        readSwitch("fenceBreakMatch", pool.FenceBreakMatch);
        if (const Json* v = member(root, "misMaxPrio"))
            pool.MissionMaxPriority = static_cast<MissionTypeEnum>(
                checkRange(toInt(*v, "misMaxPrio"), Mission_None, kLastMissionType, "misMaxPrio", "mission type"));
        readFixedDrop();
        readDropEffect();
        readMissionLimit();
        if (const Json* v = member(root, "skillStartCollectedPieces"))
            pool.skillStartCollectedPieces = toInt(*v, "skillStartCollectedPieces");
        readCellPairs("skillFixedPos", pool.skillLaunchAtFixedPos);
    }

private:
    // ---- value checks

    static int32_t checkRange(int32_t value, int32_t low, int32_t high, const std::string& key, const char* what) {
        // Both ends are allowed. The value is returned so that a call can sit directly inside a
        // cast or an assignment, and the message names what was read, as in "board size 0 is
        // outside 1 to" the limit.
        if (value < low || value > high)
            throw LevelDataError(key, std::string(what) + " " + std::to_string(value) + " is outside " +
                                          std::to_string(low) + " to " + std::to_string(high));
        return value;
    }

    // Only the two ends are tested before the cast, and the type for "none" is accepted, which
    // lets the pieces grid describe an effect without a piece.
    static PiecesType piecesType(int32_t value, const std::string& key) {
        return static_cast<PiecesType>(checkRange(value, PiecesType_None, kLastPiecesType, key, "piece type"));
    }

    static PiecesEffectType effectType(int32_t value, const std::string& key) {
        return static_cast<PiecesEffectType>(checkRange(value, PiecesEffect_None, kLastEffectType, key, "effect type"));
    }

    // Applied before an id becomes a MyElement in the pool. Unlike the piece and effect checks it
    // accepts no "none" value, as the range starts at the first element.
    static MyElement elementId(int32_t value, const std::string& key) {
        return static_cast<MyElement>(checkRange(value, kFirstElementId, kLastElementId, key, "element id"));
    }

    // Compares with the static board size at the moment of the call, so it means something only
    // once readBoardSize has run.
    void checkCell(int32_t column, int32_t row, const std::string& key) const {
        if (column < 0 || row < 0 || column >= MatchDataPool::TotalNumColumns || row >= MatchDataPool::TotalNumRows)
            throw LevelDataError(key, "cell " + cellText(column, row) + " lies outside the " +
                                          std::to_string(MatchDataPool::TotalNumColumns) + " x " +
                                          std::to_string(MatchDataPool::TotalNumRows) + " board");
    }

    int32_t checkCode(int32_t code, const std::string& key) const {
        // A cell code is one number per cell, counted from 0: a 9 x 9 board accepts 0 to 80. The
        // product is widened to 64 bits before the multiplication.
        const int64_t cells = static_cast<int64_t>(MatchDataPool::TotalNumColumns) * MatchDataPool::TotalNumRows;
        if (code < 0 || code >= cells)
            throw LevelDataError(key, "cell code " + std::to_string(code) + " lies outside the board");
        return code;
    }

    // A rectangle given by its top-left cell, all of which must lie on the board.
    void checkArea(int32_t column, int32_t row, int32_t width, int32_t height, const std::string& key) const {
        // Rows grow upward, so the opposite corner lies at a smaller row: column 2, row 5, width
        // 3, height 2 ends at (4, 4). Two opposite corners on the board put the whole rectangle on
        // it. Width and height must already be at least 1, or the second corner would fall outside
        // the area.
        checkCell(column, row, key);
        checkCell(column + width - 1, row - height + 1, key);
    }

    // ---- keys

    void readBoardSize() {
        // Starts from the size now held, so a level that names only one side keeps the other from
        // before. Both sides are checked before either is stored, so a bad row leaves the old size
        // whole. The size is static and thus shared by all pools.
        int32_t columns = MatchDataPool::TotalNumColumns;
        int32_t rows = MatchDataPool::TotalNumRows;
        if (const Json* v = member(root, "column"))
            columns = checkRange(toInt(*v, "column"), 1, LevelDataLoader::MaxBoardSide, "column", "board size");
        if (const Json* v = member(root, "row"))
            rows = checkRange(toInt(*v, "row"), 1, LevelDataLoader::MaxBoardSide, "row", "board size");
        MatchDataPool::TotalNumColumns = columns;
        MatchDataPool::TotalNumRows = rows;
    }

    // Flags are matched to colours by their position in NormalPiecesTypeOrder. With [1, 0, 1] the
    // first and third colours are enabled and S_TotalColor becomes 2; a flag other than 1 switches
    // its colour off.
    void readColorEnable() {
        const Json* v = member(root, "colorEnable");
        if (!v) return;
        const Numbers flags = numbers(*v, "colorEnable");
        if (flags.size() > pool.NormalPiecesTypeOrder.size())
            throw LevelDataError("colorEnable", "has more entries than the " +
                                                    std::to_string(pool.NormalPiecesTypeOrder.size()) + " colours");
        int32_t enabled = 0;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            pool.normalPiecesTypeEnable.insert_or_assign(pool.NormalPiecesTypeOrder[i], flags[i] == 1);
            if (flags[i] == 1) ++enabled;
        }
        MatchDataPool::S_TotalColor = enabled;
    }

    void readPieces() {
        const Json* v = member(root, "color");
        if (!v) return;
        forEachPiecesPair(*v, [this](int32_t column, int32_t row, int32_t t, int32_t e) {
            // Blank pairs are skipped before the cell check, so a grid may be larger than the
            // board as long as the surplus cells are 0, 0.
            if (t == 0 && e == 0) return;
            checkCell(column, row, "color");
            placePieces(column, row, piecesType(t, "color"), e);
            // Recorded for every pair that is not blank, including those where placePieces creates
            // no piece and only notes an effect.
            pool.recordWellSetPiecesPosList.emplace_back(column, row);
        });
    }

    // The meaning of the pair's second number depends on the type: an effect for ordinary pieces,
    // a plain number for the four special kinds.
    void placePieces(int32_t column, int32_t row, PiecesType type, int32_t e) {
        switch (type) {
            case PiecesType_Liquorice:
            case PiecesType_Walnut:
            case PiecesType_Shell:
            case PiecesType_Coin:
                // For these kinds e is not an effect, so it skips effectType and goes in as the
                // last argument, raised to at least 1: a pair with second number 0 still passes 1.
                pool.createPiecesAtColumnRow(column, row, type, PiecesEffect_None, std::max(e, 1));
                return;
            case PiecesType_None: {
                const PiecesEffectType effect = effectType(e, "color");
                // An effect without a colour becomes a piece of its own in two cases: the colour
                // effect, and, when Cof_EffectWithColor is 2, the effects up to PiecesEffect_Bomb.
                // The comparison leans on the order of the enumerators. Other effects are put in
                // recordAddEffectList and no piece is created here.
                const bool colourless = effect == PiecesEffect_Color ||
                                        (effect <= PiecesEffect_Bomb && MatchConfig::Cof_EffectWithColor == 2);
                if (colourless)
                    pool.createPiecesAtColumnRow(column, row, PiecesType_None, effect, 0);
                else
                    pool.recordAddEffectList.emplace_back(column, row, effect);
                return;
            }
            default:
                pool.createPiecesAtColumnRow(column, row, type, effectType(e, "color"), 0);
                // Pieces that have a collect mission are counted while they are placed. The
                // special kinds return above and are not counted here.
                if (const MissionTypeEnum mission = MatchDataPool::getCollectMissionTypeOfPiecesType(type);
                    mission != Mission_None)
                    pool.collectCurrentList[mission] += 1;
        }
    }

    void readColorProbability() {
        const Json* v = member(root, "colorProbability");
        if (!v) return;
        // The first number of a row is its sorting key and the rest are weights, one per colour at
        // most, which is where the extra 1 comes from.
        const std::size_t maxLength = 1 + pool.NormalPiecesTypeOrder.size();
        for (const Json& rowNode : asArray(*v, "colorProbability")) {
            Numbers rowValues = atLeast(rowNode, "colorProbability", 1);
            if (rowValues.size() > maxLength)
                throw LevelDataError("colorProbability", "a row has more weights than the " +
                                                             std::to_string(maxLength - 1) + " colours");
            pool.colorProbabilityList.push_back(std::move(rowValues));
        }
        // Largest key first: rows keyed 10, 30, 20 end up as 30, 20, 10, and rows with equal keys
        // keep their file order. Calling front() needs no test because atLeast refused empty rows.
        std::stable_sort(pool.colorProbabilityList.begin(), pool.colorProbabilityList.end(),
                         [](const Numbers& a, const Numbers& b) { return a.front() > b.front(); });
    }

    void readFishFixedTarget() {
        const Json* v = member(root, "fishFixedTarget");
        if (!v) return;
        for (const Json& entry : asArray(*v, "fishFixedTarget")) {
            const Numbers pair = atLeast(entry, "fishFixedTarget", 2);
            pool.fishFixedTargetConfigList.emplace_back(checkCode(pair[0], "fishFixedTarget"),
                                                        checkCode(pair[1], "fishFixedTarget"));
        }
    }

    // An absent key and an explicit 0 look the same to the caller, so this suits gaps and weights,
    // where 0 means the same as not given. Keys whose presence matters are looked up with member
    // instead.
    int32_t optionalInt(const char* key) const {
        const Json* v = member(root, key);
        return v ? toInt(*v, key) : 0;
    }

    void storeDropRule(std::shared_ptr<ElementDropControlData> rule) {
        // Copied out first, so the map key does not depend on the pointer that the next line gives
        // away. A later rule for the same type replaces the earlier one.
        const DropElementTypeEnum type = rule->dropType;
        pool.elementDropControlInfoMap.insert_or_assign(type, std::move(rule));
    }

    // A rule whose minimum is the sum of the given per-level keys, each given key a level weight.
    void readLegacyLevelRule(DropElementTypeEnum type, const std::vector<const char*>& levelKeys) {
        auto rule = std::make_shared<ElementDropControlData>(type, 0, 0, 0);
        // Summed in 64 bits so that several large values cannot overflow before the range check
        // below. Values of 3 and 2 for the two ice box keys give a minimum of 5 with weights (1,
        // 3) and (2, 2).
        int64_t minimum = 0;
        for (std::size_t k = 0; k < levelKeys.size(); ++k) {
            const Json* v = member(root, levelKeys[k]);
            if (!v) continue;
            const int32_t value = toInt(*v, levelKeys[k]);
            minimum += value;
            // The level comes from the key's place in the list, not from how many were found: if
            // only walnutMinNum_3 is present with 4, the one weight is (3, 4).
            rule->defaultExitData.levelProbability.emplace_back(static_cast<int32_t>(k) + 1, value);
        }
        // Without any of the keys no rule is stored, leaving the map entry for this type as it
        // was. A key present with 0 does count and stores a rule.
        if (rule->defaultExitData.levelProbability.empty()) return;
        if (minimum > std::numeric_limits<int32_t>::max() || minimum < std::numeric_limits<int32_t>::min())
            throw LevelDataError(levelKeys.front(), "the minimum is out of range");
        rule->minNumOnChessboard = static_cast<int32_t>(minimum);
        storeDropRule(std::move(rule));
    }

    // A rule with a minimum, gaps and per-level weights (those above 0), or a fixed level weight.
    void readRule(DropElementTypeEnum type, const char* minKey, const char* minGapKey, const char* maxGapKey,
                  const std::vector<const char*>& levelKeys) {
        // The minimum key decides whether there is a rule at all; gaps and weights given without
        // it are ignored.
        const Json* v = member(root, minKey);
        if (!v) return;
        auto rule = std::make_shared<ElementDropControlData>(type, toInt(*v, minKey), optionalInt(minGapKey),
                                                             optionalInt(maxGapKey));
        // A kind without level keys drops at level 1, with the whole weight on it. Where keys are
        // given, weights of 0, 30 and 70 become (2, 30) and (3, 70), the level again following the
        // key's place.
        if (levelKeys.empty()) rule->defaultExitData.levelProbability.emplace_back(1, 100);
        for (std::size_t k = 0; k < levelKeys.size(); ++k)
            if (const int32_t weight = optionalInt(levelKeys[k]); weight > 0)
                rule->defaultExitData.levelProbability.emplace_back(static_cast<int32_t>(k) + 1, weight);
        storeDropRule(std::move(rule));
    }

    void readDropRules() {
        // Older data names its keys differently and has no gaps, so those stay 0. The test must
        // agree with the one in loadElementTypeWithData, which looks for the same two sets of
        // keys.
        if (dataVersion < 3) {
            if (const Json* v = member(root, "PO_MinNum")) {
                const int32_t minimum = toInt(*v, "PO_MinNum");
                auto rule = std::make_shared<ElementDropControlData>(DropElementType_Liquorice, minimum, 0, 0);
                // The old key serves twice, as the minimum on the board and as the weight of level
                // 1.
                rule->defaultExitData.levelProbability.emplace_back(1, minimum);
                storeDropRule(std::move(rule));
            }
            readLegacyLevelRule(DropElementType_Walnut, {"walnutMinNum_1", "walnutMinNum_2", "walnutMinNum_3"});
            readLegacyLevelRule(DropElementType_IceBox, {"iceBoxMinNum_1", "iceBoxMinNum_2"});
            return;
        }
        readRule(DropElementType_Liquorice, "liqMinCount", "liqMinGap", "liqMaxGap", {});
        readRule(DropElementType_Walnut, "walMinCount", "walMinGap", "walMaxGap", {"walPro_1", "walPro_2", "walPro_3"});
        readRule(DropElementType_IceBox, "iBoxMinCount", "iBoxMinGap", "iBoxMaxGap", {"iBoxPro_1", "iBoxPro_2"});
        readRule(DropElementType_Coin, "coinMinCount", "coinMinGap", "coinMaxGap", {});
    }

    void readChameleon() {
        const Json* v = member(root, "chameleon");
        if (!v) return;
        const Numbers values = atLeast(*v, "chameleon", 2);
        pool.ChameleonStep = values[0];
        pool.ChameleonNum = values[1];
    }

    // The checks of one element entry: every cell it covers and every value that becomes an
    // enumeration.
    void checkElement(int32_t column, int32_t row, MyElement id, int32_t level,
                      const std::array<int32_t, 4>& options) const {
        const std::string key = "element";
        checkCell(column, row, key);
        switch (id) {
            case Ele_Potion:
                // All four options are piece types, and each must be valid before the pool
                // receives it.
                for (int32_t option : options) piecesType(option, key);
                break;
            case Ele_Drill:
                checkRange(options[0], Direction_Top, Direction_Left, key, "drill direction");
                piecesType(options[1], key);
                break;
            case Ele_BearBottomIce: checkRange(level, 1, LevelDataLoader::MaxBoardSide, key, "bear size"); break;
            case Ele_TransBoard:
                checkRange(level, Direction_None, Direction_Left, key, "conveyor direction");
                // The two options of a conveyor are the column and row of another cell, which has
                // to lie on the board too.
                checkCell(options[0], options[1], key);
                break;
            case Ele_ColourStone: piecesType(options[0], key); break;
            case Ele_MagicStone: checkRange(options[0], Direction_None, Direction_Left, key, "direction"); break;
            case Ele_RocketShell: checkRange(options[0], Place_None, Place_Vertical, key, "place type"); break;
            default: break;
        }
        // The first check covered just the entry's own cell; this one covers the rest of a larger
        // element. It runs after the switch, so a bear's size has been bounded before its area is
        // worked out.
        if (!pool.isElementAreaOnBoard(column, row, id, level, options[0]))
            throw LevelDataError(key, "element " + std::to_string(id) + " at " + cellText(column, row) +
                                          " does not fit on the board");
    }

    void readElements() {
        const Json* v = member(root, "element");
        if (!v) return;
        // Each entry is checked in full before it is created, so a refused entry adds nothing to
        // the board itself.
        forEachElementEntry(*v, dataVersion,
                            [this](int32_t column, int32_t row, int32_t rawId, int32_t level,
                                   const std::array<int32_t, 4>& o) {
                                const MyElement id = elementId(rawId, "element");
                                checkElement(column, row, id, level, o);
                                // In data older than version 2 the level written for this kind is
                                // ignored and replaced. The checks above still saw the number from
                                // the file.
                                if (dataVersion < 2 && id == Ele_PiecesCreate) level = 15;
                                // One entry makes two elements: a lump of level 2 first gets a net
                                // of level 1 in the same cell, then the lump itself is created
                                // below with its level unchanged.
                                if (id == Ele_Marshmallow_Lump && level == 2)
                                    pool.createElementAtColumnRow(column, row, Ele_Marshmallow_Net, 1, o[0], o[1], o[2],
                                                                  o[3]);
                                const auto created = pool.createElementAtColumnRow(column, row, id, level, o[0], o[1], o[2], o[3]);
                                if (MatchDataPool::isFourCellKind(id))
                                    if (auto multiCell = std::dynamic_pointer_cast<ItemMultiLink>(created))
                                        fourCellElements.push_back(std::move(multiCell));
                            });
        // Has to wait until the grid is finished, since the element that overlaps may come from
        // any later cell.
        for (const auto& element : fourCellElements) checkFourCellElementWhole(*element);
    }

    // A later element in the same layer of one of its cells would replace a part of a four-cell
    // element, and the element could then never finish: such a level is refused.
    void checkFourCellElementWhole(const ItemMultiLink& element) const {
        // A cell belongs to the element if it holds the element itself or a part whose
        // RealityObject points back to it. Comparing addresses tells it from a neighbouring
        // element of the same kind.
        const auto ownPart = [&](const std::shared_ptr<ItemBase>& item) {
            if (item.get() == &element) return true;
            const auto part = std::dynamic_pointer_cast<ItemMultiLink>(item);
            return part && part->RealityObject.get() == &element;
        };
        // The element's own cell is the top left of the square: one at (4, 7) covers (4, 7), (5,
        // 7), (5, 6) and (4, 6).
        for (const auto& [columnOffset, rowOffset] : {std::pair{0, 0}, {1, 0}, {1, -1}, {0, -1}}) {
            const int32_t column = element.Column + columnOffset;
            const int32_t row = element.Row + rowOffset;
            const auto& cell = pool._items(column, row);
            // Finding the part in one of the three layers is enough, so elements in the other
            // layers may share the cell. An empty cell pointer counts as overlapped.
            if (cell && (ownPart(cell->getBottomOrderItem()) || ownPart(cell->getPiecesOrderItem()) ||
                         ownPart(cell->getTopOrderItem())))
                continue;
            throw LevelDataError("element", "the four-cell element " + std::to_string(element.ElementType()) + " at " +
                                                cellText(element.Column, element.Row) + " is overlapped at " +
                                                cellText(column, row) + " by another element");
        }
    }

    void readTransmits() {
        const Json* v = member(root, "transmit");
        if (!v) return;
        for (const Json& entry : asArray(*v, "transmit")) {
            const Numbers values = numbers(entry, "transmit");
            // Short entries are passed over without an error, unlike cells off the board, which
            // stop the load.
            if (values.size() < 4) continue;
            checkCell(values[0], values[1], "transmit");
            checkCell(values[2], values[3], "transmit");
            // The fifth number is optional: [1, 2, 5, 6] is shown, and so is [1, 2, 5, 6, 1],
            // while any other fifth value hides both ends.
            const bool shown = values.size() < 5 || values[4] == 1;
            // The two ends are built with swapped coordinates, so each knows its own cell first
            // and its partner's second.
            auto entrance = std::make_shared<ItemTransmit>(values[0], values[1], values[2], values[3], TransmitType_In);
            auto exit = std::make_shared<ItemTransmit>(values[2], values[3], values[0], values[1], TransmitType_Out);
            entrance->IsShowOnChessboard = shown;
            exit->IsShowOnChessboard = shown;
            pool.addItemAtColumnRow(entrance, values[0], values[1]);
            pool.addItemAtColumnRow(exit, values[2], values[3]);
            // Placing an item in its cell and listing it by kind are separate steps; the sort
            // below works on the list and depends on this one.
            pool.recordElement(entrance);
            pool.recordElement(exit);
        }
        if (auto* exits = pool.getElementList(Ele_Transmit_Out))
            std::stable_sort(exits->begin(), exits->end(), [](const auto& a, const auto& b) {
                // Exits are ordered by row, then by column, whatever their order in the file: (3,
                // 2), (1, 2), (0, 1) becomes (0, 1), (1, 2), (3, 2).
                return a->Row != b->Row ? a->Row < b->Row : a->Column < b->Column;
            });
    }

    void readCurtains() {
        const Json* v = member(root, "curtain");
        if (!v) return;
        for (const Json& entry : asArray(*v, "curtain")) {
            asObject(entry, "curtain");
            std::array<int32_t, 6> values{};
            const char* keys[] = {"x", "y", "w", "h", "t", "c"};
            for (std::size_t k = 0; k < values.size(); ++k) {
                const Json* value = member(entry, keys[k]);
                // All six members are required; there is no default for any of them.
                if (!value) throw LevelDataError("curtain", std::string("an entry lacks \"") + keys[k] + "\"");
                values[k] = toInt(*value, "curtain");
            }
            const auto [x, y, w, h, t, c] = values;
            // Width and height are bounded first because checkArea derives the far corner from
            // them: a zero would put that corner before the start, and a huge value could overflow
            // the sum.
            checkRange(w, 1, LevelDataLoader::MaxBoardSide, "curtain", "width");
            checkRange(h, 1, LevelDataLoader::MaxBoardSide, "curtain", "height");
            checkArea(x, y, w, h, "curtain");
            auto curtain = std::make_shared<ItemCurtain>(x, y, w, h, piecesType(t, "curtain"), c);
            // The curtain is added at its top-left cell alone; its extent is carried by the width
            // and height it was built with.
            pool.addItemAtColumnRow(curtain, x, y);
            pool.recordElement(curtain);
        }
    }

    void readMissions() {
        const Json* v = member(root, "mission");
        if (!v) return;
        const Numbers pairs = tuples(*v, "mission", 2);
        // Each pair is a mission type and its target. If a type appears twice the later target
        // wins, but the flags below are only ever set, so one raised by an earlier pair stays
        // raised.
        for (std::size_t i = 0; i < pairs.size(); i += 2) {
            const auto type = static_cast<MissionTypeEnum>(
                checkRange(pairs[i], Mission_ColorA, kLastMissionType, "mission", "mission type"));
            const int32_t target = pairs[i + 1];
            pool.missionTargetList.insert_or_assign(type, target);
            pool.missionProgressList.insert_or_assign(type, 0);
            if (type == Mission_CollectA || type == Mission_CollectB) pool.IsCollectMission = true;
            // A target of 999 stands for "all of them" in these two missions. The number is stored
            // as the target as well; loadMissionWithData is where it is replaced by a count.
            if (type == Mission_Chocolate && target == 999) pool.NeedRemoveAllChocolate = true;
            if (type == Mission_Marshmallow && target == 999) pool.NeedRemoveAllMarshmallow = true;
            if (type == Mission_Coin) pool.CoinLevel = true;
        }
    }

    // Appends to the list it is given, keeping file order and repeated cells. A bad pair stops the
    // load after the pairs before it were added.
    void readCellPairs(const char* key, std::vector<CoordinateInt>& cells) {
        const Json* v = member(root, key);
        if (!v) return;
        const Numbers pairs = tuples(*v, key, 2);
        for (std::size_t i = 0; i < pairs.size(); i += 2) {
            checkCell(pairs[i], pairs[i + 1], key);
            cells.emplace_back(pairs[i], pairs[i + 1]);
        }
    }

    void readFocus() { readCellPairs("focus", pool.focusPointWithOverSizeChessboard); }

    void readRandomElement() {
        const Json* v = member(root, "randomElement");
        if (!v) return;
        const Numbers pairs = tuples(*v, "randomElement", 2);
        for (std::size_t i = 0; i < pairs.size(); i += 2) {
            PiecesEffectType effect = PiecesEffect_None;
            // The file names effects by element id, which is translated here. Pairs with any other
            // id are dropped: the continue in the default case moves on to the next pair.
            switch (pairs[i]) {
                case Ele_Horizontal: effect = PiecesEffect_Horizontal; break;
                case Ele_Vectical: effect = PiecesEffect_Vertical; break;
                case Ele_Bomb: effect = PiecesEffect_Bomb; break;
                case Ele_Color: effect = PiecesEffect_Color; break;
                default: continue;
            }
            pool.randomAddEffectList.emplace_back(effect, pairs[i + 1]);
        }
    }

    void readCollectExpect() {
        const Json* v = member(root, "collectExpect");
        if (!v) return;
        const Numbers steps = numbers(*v, "collectExpect");
        // Steps are keyed from 1: [3, 5] is stored as step 1 with 3 and step 2 with 5.
        for (std::size_t i = 0; i < steps.size(); ++i)
            pool.collectExpectList.insert_or_assign(static_cast<int32_t>(i) + 1, steps[i]);
        const Json* minimum = member(root, "collectMin");
        if (!minimum) throw LevelDataError("collectMin", "required with \"collectExpect\"");
        pool.CollectMinNum = toInt(*minimum, "collectMin");
    }

    static int32_t boardCells() { return MatchDataPool::TotalNumColumns * MatchDataPool::TotalNumRows; }

    // Bears of a size cover size by twice the size cells, either way round; a rule asking for
    // more bears than the board can hold is refused.
    static void checkBearRule(int32_t size, int32_t count, const std::string& key) {
        // A count of 0 accepts any size, so a rule can stand as a placeholder for a size that the
        // board could not hold.
        if (count == 0) return;
        const int32_t shortSide = std::min(MatchDataPool::TotalNumColumns, MatchDataPool::TotalNumRows);
        const int32_t longSide = std::max(MatchDataPool::TotalNumColumns, MatchDataPool::TotalNumRows);
        // On a 9 x 9 board size 4 passes, as 2 * 4 is 8, and size 5 fails, as 10 exceeds 9.
        // Refusing sizes below 1 also keeps the division below from dividing by zero.
        if (size < 1 || size > shortSide || 2 * static_cast<int64_t>(size) > longSide)
            throw LevelDataError(key, "bears of size " + std::to_string(size) + " do not fit on the board");
        // An upper limit by area only: bears of size 2 cover 8 cells, so a 9 x 9 board allows 81 /
        // 8 = 10. Whether that many can really be laid out is not tested.
        checkRange(count, 0, boardCells() / (2 * size * size), key, "bear count");
    }

    void readRandomBear() {
        const Json* v = member(root, "randomBear");
        if (!v) return;
        const Numbers pairs = tuples(*v, "randomBear", 2);
        if (pairs.size() / 2 > static_cast<std::size_t>(LevelDataLoader::MaxBoardSide))
            throw LevelDataError("randomBear", "has more rules than bear sizes");
        for (std::size_t i = 0; i < pairs.size(); i += 2) {
            // The size is implied by the pair's position. In [0, 1, 3, 2] the first pair asks for
            // no bears of size 1 and the second for 3 bears of size 2.
            checkBearRule(static_cast<int32_t>(i / 2) + 1, pairs[i], "randomBear");
            pool.randomBearDataList.emplace_back(pairs[i], pairs[i + 1]);
        }
    }

    void readGiftRandomEle() {
        const Json* v = member(root, "giftRandomEle");
        if (!v) return;
        const Numbers triples = tuples(*v, "giftRandomEle", 3);
        for (std::size_t i = 0; i < triples.size(); i += 3) {
            const MyElement element = elementId(triples[i], "giftRandomEle");
            // Fish entries are left out, without an error, unless the square match setting is 2.
            if (element == Ele_Fish && MatchConfig::Cof_MatchSquare != 2) continue;
            // A gift turns into an element in its own cell: only single-cell kinds fit.
            if (MatchDataPool::isFourCellKind(element)) continue;
            pool.giftRandomDataList.emplace_back(element, triples[i + 1], triples[i + 2]);
        }
    }

    void readMultiCBRandomEle() {
        const Json* v = member(root, "multiCBRandomEle");
        if (!v) return;
        for (const Json& group : asArray(*v, "multiCBRandomEle")) {
            std::vector<MultiCBRandomEle> entries;
            for (const Json& entry : asArray(group, "multiCBRandomEle")) {
                const Numbers values = atLeast(entry, "multiCBRandomEle", 3);
                // Tested before the id is checked, so an entry with count 0 is ignored even when
                // its id is out of range.
                if (values[2] == 0) continue;
                const MyElement element = elementId(values[0], "multiCBRandomEle");
                // For bears the second number is the size, and the limit follows from the area
                // they cover; other elements are limited to one per cell.
                if (element == Ele_BearBottomIce)
                    checkBearRule(values[1], values[2], "multiCBRandomEle");
                else
                    checkRange(values[2], 0, boardCells(), "multiCBRandomEle", "element count");
                entries.emplace_back(element, values[1], values[2]);
            }
            // A group is added even if all its entries were dropped, so the groups keep their
            // positions from the file.
            pool.multiCBRandomElementConfigList.push_back(std::move(entries));
        }
    }

    void readMagicboxPriority() {
        const Json* v = member(root, "magicboxPriority");
        if (!v) return;
        const Numbers pairs = tuples(*v, "magicboxPriority", 2);
        for (std::size_t i = 0; i < pairs.size(); i += 2)
            pool.magicboxMatchPriorityList.emplace_back(elementId(pairs[i], "magicboxPriority"), pairs[i + 1]);
        // Smallest second number first, the reverse of the colour probability order; equal numbers
        // keep their file order.
        std::stable_sort(pool.magicboxMatchPriorityList.begin(), pool.magicboxMatchPriorityList.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    }

    // Three outcomes: 1 turns the switch on, 2 turns it off, and any other number leaves the value
    // the pool already had, just like an absent key.
    void readSwitch(const char* key, bool& value) {
        const Json* v = member(root, key);
        if (!v) return;
        const int32_t setting = toInt(*v, key);
        if (setting == 1) value = true;
        if (setting == 2) value = false;
    }

    void readFixedDrop() {
        const Json* v = member(root, "fixedDrop");
        if (!v) return;
        // Cleared only when the level has the key; otherwise the queues already in the pool stay.
        pool.fixedDropOutDataList.clear();
        const int32_t colours = static_cast<int32_t>(pool.NormalPiecesTypeOrder.size());
        for (const auto& [name, value] : asObject(*v, "fixedDrop").items()) {
            const int32_t code = checkCode(decimalName(name, "fixedDrop"), "fixedDrop");
            const Numbers pairs = tuples(value, "fixedDrop", 2);
            std::vector<std::pair<PiecesType, PiecesEffectType>> queue;
            // Colour indexes count from 1 and are cast straight to PiecesType, so this depends on
            // the ordinary colours being numbered from 1 without gaps.
            for (std::size_t i = 0; i < pairs.size(); i += 2)
                queue.emplace_back(static_cast<PiecesType>(checkRange(pairs[i], 1, colours, "fixedDrop", "colour index")),
                                   effectType(pairs[i + 1], "fixedDrop"));
            // Two names for one cell, such as "7" and "07", meet here, and the later queue
            // replaces the earlier.
            pool.fixedDropOutDataList.insert_or_assign(code, std::move(queue));
        }
    }

    void readDropEffect() {
        const Json* v = member(root, "dropEffect");
        if (!v) return;
        // One rule collects all cells, each cell with its own exit data under its code, in
        // contrast to the rules of readDropRules, which fill the default exit data.
        auto rule = std::make_shared<ElementDropControlData>(DropElementType_Booster);
        for (const auto& [name, value] : asObject(*v, "dropEffect").items()) {
            const int32_t code = checkCode(decimalName(name, "dropEffect"), "dropEffect");
            const Numbers values = numbers(value, "dropEffect");
            // A cell with fewer than eight numbers is skipped and gets no exit data; numbers past
            // the eighth are ignored.
            if (values.size() < 8) continue;
            ElementDropExitData exit;
            // The first five numbers are weights. The first half of each pair, a level in the
            // other rules, is an effect type here.
            exit.levelProbability = {{PiecesEffect_Horizontal, values[0]},
                                     {PiecesEffect_Vertical, values[1]},
                                     {PiecesEffect_Bomb, values[2]},
                                     {PiecesEffect_Color, values[3]},
                                     {PiecesEffect_Fish, values[4]}};
            exit.minCreateGap = values[5];
            exit.maxCreateGap = values[6];
            exit.maxCreateNum = values[7];
            rule->fixedExitData.insert_or_assign(code, std::move(exit));
        }
        // Stored even when no cell qualified, so a dropEffect key replaces any earlier booster
        // rule.
        storeDropRule(std::move(rule));
    }

    void readMissionLimit() {
        const Json* v = member(root, "missionLimit");
        if (!v) return;
        const Numbers values = atLeast(*v, "missionLimit", 5);
        pool.TimeLimit = values[0];
        pool.StepLimit = values[1];
        pool.OneStarScore = values[2];
        pool.TwoStarScore = values[3];
        pool.ThreeStarScore = values[4];
    }

    MatchDataPool& pool;
    const Json& root;
    int32_t& dataVersion;
    // Holds its own share of each element, so one that was pushed off the board by a later entry
    // still exists when the check at the end of readElements looks at it.
    std::vector<std::shared_ptr<ItemMultiLink>> fourCellElements;
};

}  // namespace

LevelDataLoader::LevelDataLoader(std::shared_ptr<MatchDataPool> level) : _level(std::move(level)) {}

// A parse error is kept rather than thrown, so construction succeeds and exactly one of tree and
// error is set. The error comes out when root is called.
ParsedLevel::ParsedLevel(const std::string& dataString) {
    try {
        tree = std::make_unique<const Json>(parseLevelText(dataString));
    } catch (const LevelDataError& notJson) {
        error = notJson;
    }
}

ParsedLevel::~ParsedLevel() = default;

// Throws a copy of the kept error on each call. The returned reference lives as long as this
// object does.
const Json& ParsedLevel::root() const {
    if (error) throw *error;
    return *tree;
}

void LevelDataLoader::loadLevelFromDataString(const std::string& dataString) {
    // The temporary lasts until the call returns, which covers the whole reading that refers into
    // its tree.
    loadLevelFromParsed(ParsedLevel(dataString));
}

void LevelDataLoader::loadLevelFromParsed(const ParsedLevel& level) {
    const Json& root = level.root();
    // The text "null" is a level with nothing in it: the pool, the version and the board size stay
    // untouched.
    if (root.is_null()) return;
    requireObjectRoot(root);
    LevelReading(*_level, root, dataVersion).run();
}

// Adds to the caller's map the kinds a level uses, without creating elements; the pool is
// consulted just for the order of colours. The numbers are a mixture: occurrences in the grids,
// single marks for kinds that may drop, and mission targets. The map is not cleared first.
void LevelDataLoader::loadElementTypeWithData(const std::string& dataString, ElementCountMap& elementTypeList) const {
    const Json root = parseLevelText(dataString);
    if (root.is_null()) return;
    requireObjectRoot(root);
    const int32_t version = versionOf(root);
    const auto add = [&elementTypeList](MyElement element) { AddElementDic(elementTypeList, element); };

    if (const Json* v = member(root, "color")) {
        forEachPiecesPair(*v, [&add](int32_t, int32_t, int32_t t, int32_t e) {
            switch (t) {
                case PiecesType_Liquorice: add(Ele_Liquorice); return;
                case PiecesType_Walnut: add(Ele_Waltnut); return;
                case PiecesType_Shell: add(Ele_Shell); return;
                case PiecesType_Coin: add(Ele_Coin); return;
                default: break;
            }
            // Effects come before the colour, so a balloon that carries a gift is counted as a
            // gift and not as a balloon.
            if (e == PiecesEffect_Chameleon)
                add(Ele_Chameleon);
            else if (e == PiecesEffect_Gift)
                add(Ele_Gift);
            else if (t == PiecesType_Balloon)
                add(Ele_Balloon);
        });
    }
    if (const Json* v = member(root, "colorEnable")) {
        const Numbers flags = numbers(*v, "colorEnable");
        // Finds the balloon's place among the colours, since the flags are matched by position as
        // in readColorEnable. An enabled balloon is thereby listed even if the grid places none.
        const auto balloon = std::find(_level->NormalPiecesTypeOrder.begin(), _level->NormalPiecesTypeOrder.end(),
                                       PiecesType_Balloon);
        const auto position = static_cast<std::size_t>(balloon - _level->NormalPiecesTypeOrder.begin());
        if (position < flags.size() && flags[position] == 1) elementTypeList.try_add(Ele_Balloon, 1);
    }
    if (const Json* v = member(root, "element"))
        forEachElementEntry(*v, version, [&add](int32_t, int32_t, int32_t id, int32_t, const std::array<int32_t, 4>&) {
            add(static_cast<MyElement>(id));
        });
    // Both ends are added once, however many transmits there are. The kind is checked before
    // empty() is asked, so a value that is not a list is an error and not a silent no.
    if (const Json* v = member(root, "transmit"); v && !asArray(*v, "transmit").empty()) {
        add(Ele_Transmit_In);
        add(Ele_Transmit_Out);
    }
    if (const Json* v = member(root, "curtain"); v && !asArray(*v, "curtain").empty()) add(Ele_Curtain);

    // Looks at presence alone and adds once per call: all three walnut keys together add 1, and a
    // key set to 0 still counts.
    const auto addWhenPresent = [&](std::initializer_list<const char*> keys, MyElement element) {
        if (std::any_of(keys.begin(), keys.end(), [&root](const char* key) { return member(root, key) != nullptr; }))
            add(element);
    };
    if (version < 3) {
        addWhenPresent({"PO_MinNum"}, Ele_Liquorice);
        addWhenPresent({"walnutMinNum_1", "walnutMinNum_2", "walnutMinNum_3"}, Ele_Waltnut);
        addWhenPresent({"iceBoxMinNum_1", "iceBoxMinNum_2"}, Ele_IceBox);
    } else {
        addWhenPresent({"liqMinCount"}, Ele_Liquorice);
        addWhenPresent({"walMinCount"}, Ele_Waltnut);
        addWhenPresent({"iBoxMinCount"}, Ele_IceBox);
    }
    addWhenPresent({"chameleon"}, Ele_Chameleon);
    addWhenPresent({"randomBear"}, Ele_BearBottomIce);
    if (const Json* v = member(root, "giftRandomEle")) {
        const Numbers triples = tuples(*v, "giftRandomEle", 3);
        for (std::size_t i = 0; i < triples.size(); i += 3) add(static_cast<MyElement>(triples[i]));
    }
    if (const Json* v = member(root, "mission")) {
        const Numbers pairs = tuples(*v, "mission", 2);
        for (std::size_t i = 0; i < pairs.size(); i += 2) {
            const int32_t target = pairs[i + 1];
            // For these four missions the target replaces what was counted so far: 3 bears in the
            // grid and a target of 5 leave 5. The coin mission adds 1 instead.
            switch (pairs[i]) {
                case Mission_CollectA: elementTypeList.insert_or_assign(Ele_CollectA, target); break;
                case Mission_CollectB: elementTypeList.insert_or_assign(Ele_CollectB, target); break;
                case Mission_BearBottomIce: elementTypeList.insert_or_assign(Ele_BearBottomIce, target); break;
                case Mission_BearInHoney: elementTypeList.insert_or_assign(Ele_BearInHoney, target); break;
                case Mission_Coin: add(Ele_Coin); break;
                default: break;
            }
        }
    }
    // A chocolate machine implies chocolate even if none is placed. This stands last so that
    // chocolate found by any step above keeps its own count.
    if (elementTypeList.contains(Ele_ChocMachine) && !elementTypeList.contains(Ele_Chocolate))
        elementTypeList.insert_or_assign(Ele_Chocolate, 1);
}

void LevelDataLoader::loadMissionWithData(const std::string& dataString, MissionCountMap& missionList) const {
    const Json root = parseLevelText(dataString);
    if (root.is_null()) return;
    requireObjectRoot(root);
    ElementCountMap onBoard;
    // The counting has to be done before the missions, because some targets below are worked out
    // from it. The version is passed on since it decides how wide the entries are.
    if (const Json* v = member(root, "element")) loadElementCountOnChessBoardWithData(*v, onBoard, versionOf(root));
    const auto count = [&onBoard](MyElement element) {
        const int32_t* value = onBoard.get(element);
        return value ? *value : 0;
    };
    const Json* v = member(root, "mission");
    if (!v) return;
    const Numbers pairs = tuples(*v, "mission", 2);
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        const auto type = static_cast<MissionTypeEnum>(pairs[i]);
        const int32_t target = pairs[i + 1];
        int32_t& entry = missionList[type];
        // Targets of a repeated type add up, and so does whatever the caller's map already held
        // for it.
        entry += target;
        // A target of 999 is replaced by the number of entries on the board: 4 chocolate and 2
        // white chocolate give 6. This assigns, so it also drops any sum from before.
        if (type == Mission_Chocolate && target == 999) entry = count(Ele_Chocolate) + count(Ele_WhiteChoc);
        if (type == Mission_Marshmallow && target == 999) entry = count(Ele_Marshmallow_Lump);
        // Jam already on the board is taken off the target: 20 with 5 jam entries gives 15.
        if (type == Mission_Jam) entry -= count(Ele_Jam);
    }
}

void LevelDataLoader::loadElementCountOnChessBoardWithData(const nlohmann::ordered_json& elementData,
                                                           ElementCountMap& elementTypeList, int32_t dataVersion) {
    // Counts entries, not levels: an element of level 3 adds 1, and two entries of one kind in a
    // cell add 2.
    forEachElementEntry(elementData, dataVersion,
                        [&elementTypeList](int32_t, int32_t, int32_t id, int32_t, const std::array<int32_t, 4>&) {
                            AddElementDic(elementTypeList, static_cast<MyElement>(id));
                        });
}

// This table fixes how many numbers an entry takes in the element grid, so a wrong count makes
// every later number in the cell be read in the wrong role. Kinds not named, unknown ids included,
// take none.
int32_t LevelDataLoader::getElementOptionPropertyCount(MyElement type, int32_t dataVersion) {
    switch (type) {
        case Ele_ColourStone:
        case Ele_BearBottomIce:
        case Ele_MagicStone:
        case Ele_RocketShell:
        case Ele_RoadLine:
        case Ele_Fence:
        case Ele_CatNest:
        case Ele_CupHolder: return 1;
        // The vine gained its option with version 4: its entry is two numbers long up to version 3
        // and three from then on.
        case Ele_Vine: return dataVersion > 3 ? 1 : 0;
        case Ele_TransBoard: return 2;
        case Ele_Potion:
        case Ele_Drill: return 4;
        default: return 0;
    }
}

void LevelDataLoader::AddElementDic(ElementCountMap& elementTypeList, MyElement element) {
    // Relies on a kind that is new to the map starting at 0, so its first occurrence makes 1.
    elementTypeList[element] += 1;
}

}  // namespace MatchThree
