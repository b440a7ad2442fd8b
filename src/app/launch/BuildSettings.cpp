/*
 * Reads text settings from a JSON file into a map. DefaultFile chooses the path, Load parses it
 * and Get looks up a key; a missing or unusable file gives empty settings instead of an exception.
 */
#include "app/launch/BuildSettings.h"

#include "app/root/Log.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

BuildSettings BuildSettings::Load(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return {};
    // Checked before parsing, so an oversized file is never read into memory.
    auto size = std::filesystem::file_size(file, error);
    if (error || size > kMaxFileBytes) {
        Log::LogWarning("[launch] build settings unreadable or too large: " + file.string());
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, bad syntax yields a value that is not an object and ends in the warning
    // below.
    nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (!document.is_object()) {
        Log::LogWarning("[launch] build settings are not a JSON object: " + file.string());
        return {};
    }
    std::map<std::string, std::string> values;
    // Other types are skipped: {"a": "x", "b": 3} keeps only "a".
    for (const auto& [key, value] : document.items())
        if (value.is_string()) values[key] = value.get<std::string>();
    return BuildSettings(std::move(values));
}

std::optional<std::filesystem::path> BuildSettings::DefaultFile() {
    // The first variable that is set and not empty wins.
    if (const char* named = std::getenv(kPathVariable); named != nullptr && *named != '\0') return named;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0')
        return std::filesystem::path(config) / "match3" / "build-settings.json";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".config" / "match3" / "build-settings.json";
    return std::nullopt;
}

std::string BuildSettings::Get(const std::string& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}
