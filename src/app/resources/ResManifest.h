#pragma once
// The resource manifest "res_manifest": the JSON list of patch files that the resource update
// keeps beside the patches.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ResManifest {
public:
    struct Asset {
        std::string key;
        std::string md5;
        bool compressed = false;
        int64_t size = 0;
    };

    // Reads the whole file and parses it; null (with the parser's error logged) for bad JSON.
    // A file that cannot be opened, or is larger than ResourceLimits::maxFileBytes, throws
    // std::runtime_error: callers test for it first.
    static std::shared_ptr<ResManifest> LoadFromFile(const std::string& manifestFilepath);
    static std::shared_ptr<ResManifest> LoadFromJson(const std::string& text);
    // Replaces the file atomically; errors are logged.
    void WriteToFile(const std::string& manifestFilepath) const;
    std::string ToJson() const;

    // searchPaths split at ';' (empty pieces kept).
    std::vector<std::string> GetSearchPaths() const;
    // Whether some entry's key has assetName as its last path component (exact comparison).
    bool HasAsset(const std::string& assetName) const;
    // Whether packageUrl names one plain folder (not empty, not "." or "..", no separator): the
    // update writes and cleans up inside it, so anything else would reach the data root itself.
    bool HasPlainPackageUrl() const;

    std::string packageUrl;
    std::string remoteVersionUrl;
    std::string remoteManifestUrl;
    std::string version = "1";
    std::string searchPaths;
    // A downloaded manifest may hold null entries; they stay null here so the update can log
    // them by index.
    std::optional<std::vector<std::optional<Asset>>> assets;
};
