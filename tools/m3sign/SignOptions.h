#pragma once
// The command line of m3sign. The key folder holds the private signing key, so it may lie
// neither inside the source folder (the key would be packed and committed with the resources)
// nor inside the output folder (which is shipped, and replaced on every build).

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace m3sign {

struct SignOptions {
    std::filesystem::path sourceDir;
    std::filesystem::path outputDir;
    std::filesystem::path keysDir;
    std::string password;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError for an unknown option, a missing value or option, or a key folder inside
// the source or output folder. The password defaults to the given one.
SignOptions ParseSignOptions(const std::vector<std::string>& arguments, const std::string& defaultPassword);

constexpr const char* kUsage = "usage: m3sign --src DIR --out DIR --keys DIR [--password TEXT]\n";

}  // namespace m3sign
