#pragma once
// Reads the JSON text of one level into the battle's data pool, and offers two light scans of a
// level text that fill no pool: the element kinds it uses and its mission targets.
//
// Level files are not signed and may come from downloaded packs, so every value that becomes a
// board size, a cell, a cell code, a colour position or an enumeration is checked before use; a
// bad file is refused with a LevelDataError naming the key, leaving what was read before it.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/elements/kinds/ElementEnums.h"
#include "engine/foundation/MatchEnums.h"
#include "engine/foundation/OrderedMap.h"

namespace MatchThree {

class MatchDataPool;

// Raised when a level text cannot be read. The message names the key that failed.
class LevelDataError : public std::runtime_error {
public:
    LevelDataError(const std::string& key, const std::string& reason);
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// A level text read once into its JSON tree, which nothing changes afterwards: many battles of one
// level, on any threads, load from it without reading the text again. Text that is not JSON is
// kept as its error, raised by each load, so loading from here refuses a level at the same point
// as loading the text.
class ParsedLevel {
public:
    explicit ParsedLevel(const std::string& dataString);
    ~ParsedLevel();
    ParsedLevel(const ParsedLevel&) = delete;
    ParsedLevel& operator=(const ParsedLevel&) = delete;

    // The tree; raises the text's error when it is not JSON.
    const nlohmann::ordered_json& root() const;

private:
    std::unique_ptr<const nlohmann::ordered_json> tree;
    std::optional<LevelDataError> error;
};

class LevelDataLoader {
public:
    using ElementCountMap = OrderedMap<MyElement, int32_t>;
    using MissionCountMap = OrderedMap<MissionTypeEnum, int32_t>;

    // The largest board side a level may ask for: the largest board that set-up, the move search
    // and the chooser play through in reasonable time (a 48 x 48 board no longer settles).
    static constexpr int32_t MaxBoardSide = 32;

    explicit LevelDataLoader(std::shared_ptr<MatchDataPool> level);

    void loadLevelFromDataString(const std::string& dataString);
    void loadLevelFromParsed(const ParsedLevel& level);
    // Adds the element kinds the level uses, with counts or mission targets.
    void loadElementTypeWithData(const std::string& dataString, ElementCountMap& elementTypeList) const;
    // Adds the level's mission targets as the player sees them.
    void loadMissionWithData(const std::string& dataString, MissionCountMap& missionList) const;

    // Given the "element" grid, counts every entry by its id.
    static void loadElementCountOnChessBoardWithData(const nlohmann::ordered_json& elementData, ElementCountMap& elementTypeList,
                                                     int32_t dataVersion);
    static int32_t getElementOptionPropertyCount(MyElement type, int32_t dataVersion);
    static void AddElementDic(ElementCountMap& elementTypeList, MyElement element);

    // Format version from "eVersion"; kept from one load to the next.
    int32_t dataVersion = 0;

private:
    std::shared_ptr<MatchDataPool> _level;
};

}  // namespace MatchThree
