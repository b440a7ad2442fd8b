/*
 * Turns the JSON text of a ranking into row records. ReadList parses the text, walks the entries
 * of "rows" in order, fills one record per entry through Read and shortens its name with
 * Shortened. Wrong types are gathered in flags during the loop, so a bad file gives one warning
 * for them instead of one per row.
 */
#include "ui/lists/relic/RelicTreasureCellData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/root/Log.h"

namespace RelicTreasureSrcoll {

namespace {

// A missing key keeps the target's default and is no error; a value that cannot be converted
// clears typed. Nothing here sets the flag back to true, so one flag can serve a run of calls.
template <typename T>
void Read(const nlohmann::json& entry, const char* key, T& target, bool& typed) {
    const auto it = entry.find(key);
    if (it == entry.end()) return;
    try {
        target = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        typed = false;
    }
}

// The first characters of a UTF-8 text, cut on a character boundary.
std::string Shortened(const std::string& text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // With characters = 2, "abc" is cut at i = 2 and gives "ab..."; "ab" leaves the loop first
        // and returns whole.
        if (seen++ == characters) return text.substr(0, i) + "...";
    }
    return text;
}

}  // namespace

std::vector<RelicTreasureCellData> RelicTreasureCellData::ReadList(const std::string& text) {
    std::vector<RelicTreasureCellData> records;
    // With exceptions switched off, malformed text yields a discarded value, which fails the
    // is_object test below.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    const auto rows = doc.is_object() ? doc.find("rows") : doc.end();
    if (!doc.is_object() || rows == doc.end() || !rows->is_array()) {
        Log::LogWarning("[RelicTreasure] the ranking data is not a {\"rows\": [...]} object");
        return records;
    }
    bool typed = true;
    bool cut = false;
    for (const auto& entry : *rows) {
        if (records.size() == MaxRecords) {
            Log::LogWarning(fmt::format("[RelicTreasure] the ranking lists more than {0} rows; the rest are left out", MaxRecords));
            break;
        }
        if (!entry.is_object()) {
            typed = false;
            continue;
        }
        RelicTreasureCellData data;
        bool entryTyped = true;
        Read(entry, "ranking", data.ranking, entryTyped);
        Read(entry, "playername", data.playername, entryTyped);
        Read(entry, "avatar", data.avatar, entryTyped);
        Read(entry, "userTag", data.userTag, entryTyped);
        Read(entry, "hasReward", data.hasReward, entryTyped);
        Read(entry, "score", data.score, entryTyped);
        Read(entry, "isSelf", data.isSelf, entryTyped);
        Read(entry, "cellType", data.cellType, entryTyped);
        // One member of the wrong type drops the whole entry, so no half-read row reaches the
        // list.
        if (!entryTyped) {
            typed = false;
            continue;
        }
        const std::string shortName = Shortened(data.playername, MaxNameLength);
        cut = cut || shortName.size() != data.playername.size();
        data.playername = shortName;
        records.push_back(std::move(data));
    }
    if (!typed) Log::LogWarning("[RelicTreasure] rows of the wrong shape or with members of the wrong type are left out");
    if (cut) Log::LogWarning(fmt::format("[RelicTreasure] names longer than {0} characters are cut", MaxNameLength));
    return records;
}

}  // namespace RelicTreasureSrcoll
