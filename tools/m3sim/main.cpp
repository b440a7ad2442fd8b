// Headless tool of the match engine.
//   m3sim --tuning FILE                       loads a tuning file and reports how many settings it read
//   m3sim --check-level FILE [--tuning FILE]  loads a level and prints what it holds as one JSON object
//   m3sim --level FILE [--tuning FILE] [--seed N] [--fixed-seed] [--ai-seed N] [--runs N] [--max-frames N]
//                                             plays the level to game over, one JSON line per run; run i
//                                             seeds the board stream with N + i and the move stream with
//                                             the AI seed (default: the seed) + i
// A file that cannot be read or is malformed: "error: FILE: reason" on stderr, exit status 2.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "LevelCheck.h"
#include "LevelPlay.h"
#include "engine/foundation/MatchConfig.h"

namespace {

constexpr const char* kDefaultTuning = "res/json/MatchThreeConfig.yaml";

int usage() {
    std::fputs("usage: m3sim --tuning FILE\n"
               "       m3sim --check-level FILE [--tuning FILE]\n"
               "       m3sim --level FILE [--tuning FILE] [--seed N] [--fixed-seed] [--ai-seed N] [--runs N]"
               " [--max-frames N]\n",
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

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open the file");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A non-negative decimal number, or none.
std::optional<uint64_t> parseCount(const std::string& text) {
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoull(text);
}

int playRuns(const std::string& path, m3sim::PlayOptions options, uint64_t runs) {
    const std::string text = readFile(path);
    const uint64_t firstSeed = options.seed;
    const uint64_t firstAiSeed = options.aiSeed;
    for (uint64_t run = 0; run < runs; ++run) {
        options.seed = firstSeed + run;
        options.aiSeed = firstAiSeed + run;
        std::printf("%s\n", m3sim::toJsonLine(m3sim::playLevel(path, text, options)).c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> tuning;
    std::optional<std::string> level;
    std::optional<std::string> play;
    m3sim::PlayOptions options;
    std::optional<uint64_t> aiSeed;
    uint64_t runs = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--fixed-seed") {
            options.fixedSeed = true;
            continue;
        }
        if (i + 1 == argc) return usage();
        const std::string value = argv[++i];
        const auto number = parseCount(value);
        if (option == "--tuning")
            tuning = value;
        else if (option == "--check-level")
            level = value;
        else if (option == "--level")
            play = value;
        else if (option == "--seed" && number)
            options.seed = *number;
        else if (option == "--ai-seed" && number)
            aiSeed = *number;
        else if (option == "--runs" && number)
            runs = *number;
        else if (option == "--max-frames" && number && *number > 0)
            options.maxFrames = static_cast<int64_t>(*number);
        else
            return usage();
    }
    if ((!tuning && !level && !play) || (level && play)) return usage();
    options.aiSeed = aiSeed.value_or(options.seed);

    const std::string tuningPath = tuning.value_or(kDefaultTuning);
    try {
        loadTuning(tuningPath);
    } catch (const std::exception& error) {
        return fail(tuningPath, error);
    }
    if (play) {
        try {
            return playRuns(*play, options, runs);
        } catch (const std::exception& error) {
            return fail(*play, error);
        }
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
