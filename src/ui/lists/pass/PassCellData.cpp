/*
 * Reads the pass rows from JSON text without throwing on malformed text. Bad rows are dropped
 * whole while good ones keep their order, and a single warning covers them all.
 */
#include "ui/lists/pass/PassCellData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/root/Log.h"

namespace RazezevPassScroll {

std::vector<PassCellData> PassCellData::ReadList(const std::string& text) {
    std::vector<PassCellData> records;
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    // Only an object is searched for a key; anything else, including text that failed to parse,
    // gets the end iterator and is turned away by the check below.
    const auto rows = doc.is_object() ? doc.find("rows") : doc.end();
    if (!doc.is_object() || rows == doc.end() || !rows->is_array()) {
        Log::LogWarning("[PassScroll] the pass data is not a {\"rows\": [...]} object");
        return records;
    }
    bool typed = true;
    for (const auto& entry : *rows) {
        // The limit counts rows kept, not entries read, so dropped entries do not use it up.
        if (records.size() == MaxRecords) {
            Log::LogWarning(fmt::format("[PassScroll] the pass lists more than {0} rows; the rest are left out", MaxRecords));
            break;
        }
        PassCellData data;
        bool entryTyped = entry.is_object();
        for (const auto& [key, field] : {std::pair{"cellType", &data.cellType}, std::pair{"levelIndex", &data.levelIndex},
                                         std::pair{"freeBoxId", &data.freeBoxId}, std::pair{"passBoxId", &data.passBoxId},
                                         std::pair{"unlockKeyAmount", &data.unlockKeyAmount}}) {
            // A missing member keeps its default. After a bad one, such as 3000000000, which is
            // above INT32_MAX, the remaining members are passed over and the row is dropped.
            const auto it = entryTyped ? entry.find(key) : entry.end();
            if (it == entry.end()) continue;
            if (it->is_number_integer() && it->get<int64_t>() >= INT32_MIN && it->get<int64_t>() <= INT32_MAX) {
                *field = it->get<int32_t>();
            } else {
                entryTyped = false;
            }
        }
        if (entryTyped) {
            records.push_back(data);
        } else {
            typed = false;
        }
    }
    if (!typed) Log::LogWarning("[PassScroll] rows of the wrong shape or with members of the wrong type are left out");
    return records;
}

}  // namespace RazezevPassScroll
