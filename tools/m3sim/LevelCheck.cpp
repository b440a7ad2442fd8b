/*
 * Loads a level through the engine's own reader and reports the result as JSON. checkLevel reads
 * the file, fills a new data pool, runs the pool's preparation steps, then has the loader go over
 * the same text again to collect elements and missions. The report is written only at the very
 * end, so a level that raises an error leaves the output untouched.
 */
#include "LevelCheck.h"

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/foundation/LevelDataLoader.h"
#include "engine/foundation/MatchDataPool.h"

namespace m3sim {

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open the file");
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) throw std::runtime_error("cannot read the file");
    return text.str();
}

namespace {

// A map keyed by an enumeration, written as a JSON object keyed by the enumeration's number.
template <typename Map>
nlohmann::ordered_json byNumber(const Map& map) {
    // The ordered type keeps the keys in the map's own order instead of sorting them as text,
    // where "10" would come before "2".
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : map) object[std::to_string(static_cast<int32_t>(key))] = value;
    return object;
}

}  // namespace

void checkLevel(const std::string& path, std::ostream& out) {
    using MatchThree::LevelDataLoader;
    using MatchThree::MatchDataPool;

    const std::string text = readFile(path);
    auto pool = std::make_shared<MatchDataPool>();
    LevelDataLoader loader(pool);
    loader.loadLevelFromDataString(text);
    // The pool is prepared only after the load has filled it, and its limits are read further
    // down, after both steps.
    pool->preHandleDataAfterLevelDataLoaded();
    pool->initGameStart();

    LevelDataLoader::ElementCountMap elements;
    loader.loadElementTypeWithData(text, elements);
    LevelDataLoader::MissionCountMap missions;
    loader.loadMissionWithData(text, missions);

    nlohmann::ordered_json report;
    report["file"] = path;
    report["version"] = loader.dataVersion;
    report["board"] = {{"columns", MatchDataPool::TotalNumColumns}, {"rows", MatchDataPool::TotalNumRows}};
    report["elements"] = byNumber(elements);
    report["missions"] = byNumber(missions);
    report["limits"] = {{"time", pool->TimeLimit.GetValue()},
                        {"steps", pool->StepLimit.GetValue()},
                        {"stars", {pool->OneStarScore.GetValue(), pool->TwoStarScore.GetValue(),
                                   pool->ThreeStarScore.GetValue()}}};
    out << report.dump(2) << '\n';
}

}  // namespace m3sim
