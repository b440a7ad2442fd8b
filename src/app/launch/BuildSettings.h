#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// Values that the builder of the app fills in (server addresses, store link, SDK keys and
// tokens). They live in a JSON file of texts outside the repository; every value is empty until
// the file names it. Values may be secrets: nothing here logs them.
class BuildSettings {
public:
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static constexpr const char* kPathVariable = "M3_BUILD_SETTINGS";

    BuildSettings() = default;
    explicit BuildSettings(std::map<std::string, std::string> values) : values_(std::move(values)) {}

    // Reads a file holding one JSON object of text values. A missing, oversized or malformed file
    // gives no values and one warning that names the file, never its content.
    static BuildSettings Load(const std::filesystem::path& file);
    // The file named by $M3_BUILD_SETTINGS, else "<config folder>/match3/build-settings.json"
    // ($XDG_CONFIG_HOME or ~/.config); nullopt when neither can be formed.
    static std::optional<std::filesystem::path> DefaultFile();

    // The value of a key; empty when unset.
    std::string Get(const std::string& key) const;

private:
    std::map<std::string, std::string> values_;
};
