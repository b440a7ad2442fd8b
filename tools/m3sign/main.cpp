// m3sign: builds the runtime resource folder from the source "res" folder, signing and
// encrypting the ".bytes" files with the development key of the build folder.
//
//   m3sign --src res --out build/dev/res --keys build/dev/m3sign-keys [--password TEXT]

#include "ResourceBuilder.h"
#include "SignOptions.h"
#include "SignedFileWriter.h"
#include "app/root/AppConst.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    m3sign::SignOptions options;
    try {
        options = m3sign::ParseSignOptions(std::vector<std::string>(argv + 1, argv + argc), AppConst::AES());
    } catch (const m3sign::UsageError& e) {
        std::cerr << "m3sign: " << e.what() << "\n" << m3sign::kUsage;
        return 2;
    }
    try {
        m3sign::ResourceBuilder builder({options.sourceDir, options.outputDir, options.password},
                                        m3sign::LoadOrCreateDevKey(options.keysDir));
        builder.Build();
    } catch (const std::exception& e) {
        std::cerr << "m3sign: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
