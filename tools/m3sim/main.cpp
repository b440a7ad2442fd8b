// Headless tool of the match engine. For now it loads a tuning file and reports what it read.

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "engine/foundation/MatchConfig.h"

namespace {

int usage() {
    std::fputs("usage: m3sim --tuning FILE\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) != "--tuning" || i + 1 == argc) return usage();
        path = argv[++i];
    }
    if (path.empty()) return usage();
    try {
        std::ifstream file(path, std::ios::binary);
        if (!file) throw std::runtime_error("cannot open the file");
        MatchConfig::Cof_SetConfigData(file);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s: %s\n", path.c_str(), error.what());
        return 2;
    }
    std::printf("%s: read %d settings\n", path.c_str(), MatchConfig::settingsReadByLastLoad());
    return 0;
}
