// m3placeholders: stages the resource folder with placeholder content for the names of its lists,
// or draws the legend picture of the element placeholders.
//
//   m3placeholders --src res --lists res/placeholders --out build/dev/res-staged
//   m3placeholders --legend res/placeholders/legend.png

#include "PlaceholderContent.h"
#include "platform/render/ElementPictures.h"

#include <iostream>
#include <map>
#include <string>

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    if (argc == 3 && args.count("--legend")) {
        try {
            platform::ElementPictures::WriteLegend(args["--legend"]);
        } catch (const std::exception& e) {
            std::cerr << "m3placeholders: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (!args.count("--src") || !args.count("--lists") || !args.count("--out") || argc % 2 == 0 || args.size() != 3) {
        std::cerr << "usage: m3placeholders --src DIR --lists DIR --out DIR | --legend FILE.png\n";
        return 2;
    }
    try {
        m3placeholders::StageResources(args["--src"], args["--lists"], args["--out"]);
    } catch (const std::exception& e) {
        std::cerr << "m3placeholders: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
