/*
 * Turns the text of a level list into checked, sorted MapLevel entries. Parse limits size and
 * nesting, drops single bad entries with a warning and gives up with an empty list when the
 * document itself is unusable. The helpers reduce a missing or wrongly typed field to an empty
 * text or a fallback number, and no state is kept between calls.
 */
#include "world/map/MapLevelOrder.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/root/Log.h"

namespace InfinityLevel {

namespace {

constexpr int kMaxDepth = 8;

// A relative path that stays inside the content root.
bool isContentPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        // One segment per turn; the last one ends at the text's size. An empty segment is refused
        // like "..", so "a//b" and "a/" fail, while "..a" passes since whole segments are
        // compared.
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0 || end == start) return false;
        start = end + 1;
    }
    return true;
}

std::string textOr(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Keeps NaN out of the sort in Parse, whose comparison would no longer be a consistent order with
// it.
double finiteOr(const nlohmann::json& entry, const char* key, double fallback) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number()) return fallback;
    const double value = it->get<double>();
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

std::vector<MapLevel> MapLevelOrder::Parse(const std::string& text) {
    std::vector<MapLevel> levels;
    if (text.size() > kMaxTextBytes) {
        Log::LogWarning("[map] the level list is larger than " + std::to_string(kMaxTextBytes) + " bytes");
        return levels;
    }
    int depth = 0;
    bool tooDeep = false;
    const nlohmann::json doc = nlohmann::json::parse(
        text,
        [&](int, nlohmann::json::parse_event_t event, nlohmann::json&) {
            // The usual list reaches depth 3 (object, array, entry). Returning false only drops
            // the value and parsing goes on, so tooDeep stays set and is tested again afterwards.
            if (event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start)
                tooDeep = tooDeep || ++depth > kMaxDepth;
            else if (event == nlohmann::json::parse_event_t::object_end || event == nlohmann::json::parse_event_t::array_end)
                --depth;
            return !tooDeep;
        },
        false);
    const auto list = doc.is_object() ? doc.find("levels") : doc.end();
    if (tooDeep || doc.is_discarded() || list == doc.end() || !list->is_array()) {
        Log::LogWarning("[map] the level list is malformed");
        return levels;
    }
    for (const auto& entry : *list) {
        if (levels.size() >= kMaxLevels) {
            Log::LogWarning("[map] the level list holds more than " + std::to_string(kMaxLevels) + " levels; the rest are left out");
            break;
        }
        const std::string name = entry.is_object() ? textOr(entry, "name") : std::string();
        const std::string file = entry.is_object() ? textOr(entry, "file") : std::string();
        if (name.empty() || !isContentPath(file)) {
            Log::LogWarning("[map] a level list entry without a name or a content file is left out");
            continue;
        }
        levels.push_back({name, file, finiteOr(entry, "winRate", 0.0), finiteOr(entry, "movesMean", 0.0)});
    }
    // The cap above counts entries in file order, before this sort. Equal levels keep their file
    // order; (0.9, 12), (0.9, 10), (0.5, 8) become (0.9, 10), (0.9, 12), (0.5, 8).
    std::stable_sort(levels.begin(), levels.end(), [](const MapLevel& l, const MapLevel& r) {
        return l.winRate > r.winRate || (l.winRate == r.winRate && l.movesMean < r.movesMean);
    });
    return levels;
}

}  // namespace InfinityLevel
