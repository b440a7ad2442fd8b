#pragma once
// The description of one version of a downloadable pack: "dlcpack.json" on the pack server, one
// record of the installed-pack index, and one catalogue entry (alias and version only).
// Descriptions and index records are outside input: their size, nesting, asset count and asset
// sizes are capped, and every asset path must stay inside the pack folder.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct DLCAsset {
    std::string asset;  // path relative to the pack folder; also the last part of its address
    std::string md5;    // hexadecimal, compared without regard to case
    int64_t size = 0;
};

class DLCPackInfo {
public:
    static constexpr std::size_t MaxJsonBytes = 1u << 20;
    static constexpr std::size_t MaxAssetCount = 4096;
    static constexpr int MaxJsonDepth = 8;

    std::string alias;
    std::string version;
    std::string app_version_min;
    std::string app_version_max;
    std::vector<DLCAsset> assets;
    // Whether the running app's version lies within the bounds; computed, never read.
    bool available = false;

    // Null after logging the failure (bad JSON, a missing asset list, an unsafe name or path).
    static std::shared_ptr<DLCPackInfo> LoadFromJson(const std::string& text);
    // The pack of the folder's "dlcpack.json"; null when that file does not exist or is unusable.
    static std::shared_ptr<DLCPackInfo> LoadFromFile(const std::string& folder);
    int64_t GetTotalAssetSize() const;

    // One record as a JSON object, and back; FromJsonRecord throws std::runtime_error for a record
    // that breaks the rules above.
    nlohmann::ordered_json ToJsonRecord() const;
    static std::shared_ptr<DLCPackInfo> FromJsonRecord(const nlohmann::json& record);
    // Parses text of at most maxBytes, nested at most MaxJsonDepth; throws std::runtime_error.
    static nlohmann::json ParseBounded(const std::string& text, std::size_t maxBytes);
};
