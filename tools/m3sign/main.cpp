// m3sign: builds the runtime resource folder from the source "res" folder, signing and
// encrypting the ".bytes" files with the development key of the build folder.
//
//   m3sign --src res --out build/dev/res --keys build/dev/m3sign-keys [--password TEXT]

#include "ResourceBuilder.h"
#include "SignedFileWriter.h"
#include "app/root/AppConst.h"

#include <iostream>
#include <map>
#include <string>

int main(int argc, char** argv) {
    std::map<std::string, std::string> args{{"--password", AppConst::AES()}};
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    if (!args.count("--src") || !args.count("--out") || !args.count("--keys") || argc % 2 == 0) {
        std::cerr << "usage: m3sign --src DIR --out DIR --keys DIR [--password TEXT]\n";
        return 2;
    }
    try {
        m3sign::ResourceBuilder builder({args["--src"], args["--out"], args["--password"]},
                                        m3sign::LoadOrCreateDevKey(args["--keys"]));
        builder.Build();
    } catch (const std::exception& e) {
        std::cerr << "m3sign: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
