// m3placeholders: writes placeholder content for the names of res/placeholders.
//
//   m3placeholders --lists res/placeholders --out build/dev/placeholder-res

#include "PlaceholderContent.h"

#include <iostream>
#include <map>
#include <string>

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    if (!args.count("--lists") || !args.count("--out") || argc % 2 == 0) {
        std::cerr << "usage: m3placeholders --lists DIR --out DIR\n";
        return 2;
    }
    try {
        m3placeholders::WritePlaceholderContent(m3placeholders::NameLists::Read(args["--lists"]), args["--out"]);
    } catch (const std::exception& e) {
        std::cerr << "m3placeholders: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
