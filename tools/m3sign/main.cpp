// m3sign: builds the runtime resource folder from the source "res" folder, signing and
// encrypting the ".bytes" files with the development key of the build folder.
//
//   m3sign --src res --out build/dev/res --keys build/dev/m3sign-keys [--password TEXT]
//          [--generated DIR]   (content made by the build, such as the placeholders)

#include "ResourceBuilder.h"
#include "SignedFileWriter.h"
#include "app/root/AppConst.h"

#include <filesystem>
#include <iostream>
#include <vector>
#include <map>
#include <string>

int main(int argc, char** argv) {
    std::map<std::string, std::string> args{{"--password", AppConst::AES()}};
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    if (!args.count("--src") || !args.count("--out") || !args.count("--keys") || argc % 2 == 0) {
        std::cerr << "usage: m3sign --src DIR --out DIR --keys DIR [--password TEXT] [--generated DIR]\n";
        return 2;
    }
    try {
        std::vector<std::filesystem::path> generated;
        if (args.count("--generated")) generated.emplace_back(args["--generated"]);
        m3sign::ResourceBuilder builder({args["--src"], args["--out"], args["--password"], generated},
                                        m3sign::LoadOrCreateDevKey(args["--keys"]));
        builder.Build();
    } catch (const std::exception& e) {
        std::cerr << "m3sign: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
