/*
 * Turns JSON text into pack records and back, treating the text as outside input. LoadFromFile
 * passes a file's text to LoadFromJson, which runs ParseBounded and then FromJsonRecord, and that
 * builds each asset through AssetOf. The helpers report a broken rule by throwing, so a
 * half-filled pack never leaves them; LoadFromJson logs the failure and returns null. ToJsonRecord
 * writes the keys FromJsonRecord reads, plus "available", which is not read back.
 */
#include "app/resources/packs/DLCPackInfo.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/resources/FileSystem.h"
#include "app/resources/ResourceLimits.h"
#include "app/resources/packs/DLCUtils.h"
#include "app/root/Log.h"

namespace {

// A missing key and a JSON null both give the empty text, so optional fields such as the version
// bounds may be left out. Other types are not converted: "version": 3 throws, "version": "3" is
// read.
std::string TextOf(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    return it->get<std::string>();
}

DLCAsset AssetOf(const nlohmann::json& entry) {
    if (!entry.is_object()) throw std::runtime_error("an asset is not a JSON object");
    DLCAsset asset{TextOf(entry, "asset"), TextOf(entry, "md5"), 0};
    if (!DLCUtils::IsSafeAssetPath(asset.asset)) throw std::runtime_error("asset path leaves the pack folder: " + asset.asset);
    const auto size = entry.find("size");
    if (size == entry.end() || !size->is_number_integer()) throw std::runtime_error("asset size is not an integer: " + asset.asset);
    // Read unsigned first: a number past the signed range fails the range test instead of wrapping.
    const bool negative = !size->is_number_unsigned() && size->get<int64_t>() < 0;
    // The sign is tested first, so -1 is refused before it could be converted to a huge unsigned
    // number. Zero and exactly maxFileBytes pass.
    if (negative || size->get<uint64_t>() > ResourceLimits::Current().maxFileBytes)
        throw std::runtime_error("asset size out of range: " + asset.asset);
    asset.size = size->get<int64_t>();
    return asset;
}

}  // namespace

nlohmann::json DLCPackInfo::ParseBounded(const std::string& text, std::size_t maxBytes) {
    if (text.size() > maxBytes) throw std::runtime_error("text larger than " + std::to_string(maxBytes) + " bytes");
    return nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        // The outermost value has depth 0. A pack description needs depth 3: the object 0, its
        // asset list 1, an asset 2, the asset's fields 3. Throwing here ends the parse at once.
        if (depth > MaxJsonDepth) throw std::runtime_error("text nested too deeply");
        return true;
    });
}

std::shared_ptr<DLCPackInfo> DLCPackInfo::FromJsonRecord(const nlohmann::json& record) {
    if (!record.is_object()) throw std::runtime_error("pack record is not a JSON object");
    auto pack = std::make_shared<DLCPackInfo>();
    pack->alias = TextOf(record, "alias");
    if (!DLCUtils::IsSafePackName(pack->alias)) throw std::runtime_error("pack alias is no plain folder name: " + pack->alias);
    pack->version = TextOf(record, "version");
    pack->app_version_min = TextOf(record, "app_version_min");
    pack->app_version_max = TextOf(record, "app_version_max");
    const auto assets = record.find("assets");
    if (assets == record.end() || !assets->is_array()) throw std::runtime_error("pack record has no asset list: " + pack->alias);
    // Tested before any entry is converted: 4096 assets pass, 4097 throw.
    if (assets->size() > MaxAssetCount) throw std::runtime_error("pack lists more than " + std::to_string(MaxAssetCount) + " assets");
    for (const auto& entry : *assets) pack->assets.push_back(AssetOf(entry));
    return pack;
}

nlohmann::ordered_json DLCPackInfo::ToJsonRecord() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Pairs that start with a string make nlohmann build an object here, not an array, and
    // ordered_json keeps the keys in the written order.
    for (const auto& asset : assets) list.push_back({{"asset", asset.asset}, {"md5", asset.md5}, {"size", asset.size}});
    return {{"alias", alias},
            {"version", version},
            {"app_version_min", app_version_min},
            {"app_version_max", app_version_max},
            {"assets", std::move(list)},
            {"available", available}};
}

std::shared_ptr<DLCPackInfo> DLCPackInfo::LoadFromJson(const std::string& text) {
    try {
        return FromJsonRecord(ParseBounded(text, MaxJsonBytes));
    } catch (const std::exception& error) {
        Log::LogError(error.what());
        return nullptr;
    }
}

std::shared_ptr<DLCPackInfo> DLCPackInfo::LoadFromFile(const std::string& folder) {
    const std::string file = (std::filesystem::path(folder) / "dlcpack.json").string();
    if (!FileSystem::IsExistsFile(file)) return nullptr;
    try {
        return LoadFromJson(platform::asText(FileSystem::ReadWhole(file, MaxJsonBytes)));
    } catch (const std::exception& error) {
        // LoadFromJson deals with its own failures, so what arrives here comes from reading the
        // file.
        Log::LogError(error.what());
        return nullptr;
    }
}

int64_t DLCPackInfo::GetTotalAssetSize() const {
    int64_t total = 0;
    for (const auto& asset : assets) total += asset.size;
    return total;
}
