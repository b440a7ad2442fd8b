// Headless tool of the match engine.
//   m3sim --tuning FILE                       loads a tuning file and reports how many settings it read
//   m3sim --check-level FILE [--tuning FILE]  loads a level and prints what it holds as one JSON object
//   m3sim --level FILE [--tuning FILE] [--seed N] [--fixed-seed] [--ai-seed N] [--runs N] [--max-frames N]
//         [--policy chooser|random] [--threads T] [--json]
//                                             plays the level to game over N times (run i seeds the board
//                                             stream with N + i and the move stream with the AI seed,
//                                             default the seed, + i) on T threads (default: every core),
//                                             moves picked by the move chooser (default) or at random;
//                                             prints a summary, or with --json one line per run in seed
//                                             order and the summary as the last line
//     [--skill TYPE[:A,B[,C]]]...             adds a level skill before play (LevelAids.h gives the numbers)
//     [--profit ITEM:COUNT[@TURN]]...          hands a profit item to the level before play
//     [--prop KIND:COLUMN,ROW[@MOVE]]...       uses a prop (hammer, cross, bomb, row, column, random) on
//                                             the cell before move MOVE (1 when left out)
//   m3sim --bench [--level FILE] [--tuning FILE]
//                                             times the engine figures on the level (default: the plain
//                                             9x9 sample level)
// A file that cannot be read or is malformed: "error: FILE: reason" on stderr, exit status 2.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "BatchRun.h"
#include "EngineBench.h"
#include "LevelCheck.h"
#include "LevelPlay.h"
#include "engine/foundation/MatchConfig.h"

namespace {

constexpr const char* kDefaultTuning = "res/json/MatchThreeConfig.yaml";
constexpr const char* kBenchLevel = "res/levels/plain.json";

int usage() {
    std::fputs("usage: m3sim --tuning FILE\n"
               "       m3sim --check-level FILE [--tuning FILE]\n"
               "       m3sim --level FILE [--tuning FILE] [--seed N] [--fixed-seed] [--ai-seed N] [--runs N]"
               " [--max-frames N]\n"
               "             [--policy chooser|random] [--threads T] [--json]\n"
               "             [--skill TYPE[:A,B[,C]]]... [--profit ITEM:COUNT[@TURN]]...\n"
               "             [--prop KIND:COLUMN,ROW[@MOVE]]...\n"
               "       m3sim --bench [--level FILE] [--tuning FILE]\n",
               stderr);
    return 2;
}

int fail(const std::string& path, const std::exception& error) {
    std::fprintf(stderr, "error: %s: %s\n", path.c_str(), error.what());
    return 2;
}

// A non-negative decimal number, or none.
std::optional<uint64_t> parseCount(const std::string& text) {
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoull(text);
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> tuning;
    std::optional<std::string> level;
    std::optional<std::string> play;
    m3sim::PlayOptions options;
    std::optional<uint64_t> aiSeed;
    uint64_t runs = 1;
    uint32_t threads = 0;
    bool json = false;
    bool bench = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--fixed-seed" || option == "--json" || option == "--bench") {
            (option == "--fixed-seed" ? options.fixedSeed : option == "--json" ? json : bench) = true;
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
        else if (option == "--prop" && m3sim::parsePropUse(value))
            options.props.push_back(*m3sim::parsePropUse(value));
        else if (option == "--max-frames" && number && *number > 0)
            options.maxFrames = static_cast<int64_t>(*number);
        else if (option == "--threads" && number && *number > 0 && *number <= 1024)
            threads = static_cast<uint32_t>(*number);
        else if (option == "--policy" && (value == "chooser" || value == "random"))
            options.policy = value == "chooser" ? m3sim::MovePolicy::Chooser : m3sim::MovePolicy::Random;
        else if (const auto skill = option == "--skill" ? m3sim::parseSkillAid(value) : std::nullopt)
            options.skills.push_back(*skill);
        else if (const auto profit = option == "--profit" ? m3sim::parseProfitAid(value) : std::nullopt)
            options.profits.push_back(*profit);
        else
            return usage();
    }
    if ((!tuning && !level && !play && !bench) || (level && (play || bench))) return usage();
    options.aiSeed = aiSeed.value_or(options.seed);

    const std::string tuningPath = tuning.value_or(kDefaultTuning);
    std::string tuningText;
    try {
        tuningText = m3sim::readFile(tuningPath);
        std::istringstream tuningStream(tuningText);
        MatchConfig::Cof_SetConfigData(tuningStream);
    } catch (const std::exception& error) {
        return fail(tuningPath, error);
    }
    if (bench || play) {
        const std::string path = play.value_or(kBenchLevel);
        try {
            const std::string text = m3sim::readFile(path);
            if (bench)
                m3sim::printEngineBench(path, text, tuningText);
            else
                m3sim::printBatch(path, text, tuningText, options, runs, threads, json);
            return 0;
        } catch (const std::exception& error) {
            return fail(path, error);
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
