// Headless tool of the match engine.
//   m3sim --tuning FILE                       loads a tuning file and reports how many settings it read
//   m3sim --check-level FILE [--tuning FILE]  loads a level and prints what it holds as one JSON object
// A file that cannot be read or is malformed: "error: FILE: reason" on stderr, exit status 2.

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "LevelCheck.h"
#include "engine/foundation/MatchConfig.h"

namespace {

constexpr const char* kDefaultTuning = "res/json/MatchThreeConfig.yaml";

int usage() {
    std::fputs("usage: m3sim --tuning FILE\n"
               "       m3sim --check-level FILE [--tuning FILE]\n",
               stderr);
    return 2;
}

int fail(const std::string& path, const std::exception& error) {
    std::fprintf(stderr, "error: %s: %s\n", path.c_str(), error.what());
    return 2;
}

void loadTuning(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open the file");
    MatchConfig::Cof_SetConfigData(file);
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> tuning;
    std::optional<std::string> level;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 == argc) return usage();
        if (option == "--tuning")
            tuning = argv[++i];
        else if (option == "--check-level")
            level = argv[++i];
        else
            return usage();
    }
    if (!tuning && !level) return usage();

    const std::string tuningPath = tuning.value_or(kDefaultTuning);
    try {
        loadTuning(tuningPath);
    } catch (const std::exception& error) {
        return fail(tuningPath, error);
    }
    if (!level) {
        std::printf("%s: read %d settings\n", tuningPath.c_str(), MatchConfig::settingsReadByLastLoad());
        return 0;
    }
    try {
        m3sim::checkLevel(*level, std::cout);
    } catch (const std::exception& error) {
        return fail(*level, error);
    }
    return 0;
}
