/*
 * Converts the resource manifest between its JSON text and a ResManifest object, and answers
 * simple questions about it. Loading reads the file under the size cap, then parses it field by
 * field; saving builds the JSON and hands it to an atomic write. Problems in the content are
 * logged and give null, while problems in reading the file go to the caller as exceptions.
 */
#include "app/resources/ResManifest.h"

#include "app/resources/FileSystem.h"
#include "app/resources/ResourceLimits.h"
#include "app/resources/ResourcePath.h"
#include "app/root/Log.h"
#include "platform/storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

// A missing or null member leaves the field at its default, so a manifest without "version" keeps
// "1". A member of another type throws, which LoadFromJson turns into a null result.
void readString(const nlohmann::json& object, const char* member, std::string& into) {
    const auto it = object.find(member);
    if (it != object.end() && !it->is_null()) into = it->get<std::string>();
}

}  // namespace

std::shared_ptr<ResManifest> ResManifest::LoadFromFile(const std::string& manifestFilepath) {
    if (!FileSystem::IsExistsFile(manifestFilepath)) throw std::runtime_error("cannot open resource manifest: " + manifestFilepath);
    return LoadFromJson(platform::asText(FileSystem::ReadWhole(manifestFilepath, ResourceLimits::Current().maxFileBytes)));
}

std::shared_ptr<ResManifest> ResManifest::LoadFromJson(const std::string& text) {
    // One bad field rejects the whole manifest: whatever throws below ends in the catch, and the
    // partly filled object is dropped.
    try {
        const auto doc = nlohmann::json::parse(text);
        if (!doc.is_object()) throw std::runtime_error("resource manifest is not a JSON object");
        auto manifest = std::make_shared<ResManifest>();
        readString(doc, "packageUrl", manifest->packageUrl);
        readString(doc, "remoteVersionUrl", manifest->remoteVersionUrl);
        readString(doc, "remoteManifestUrl", manifest->remoteManifestUrl);
        readString(doc, "version", manifest->version);
        readString(doc, "searchPaths", manifest->searchPaths);
        const auto assets = doc.find("assets");
        if (assets != doc.end() && !assets->is_null()) {
            // An empty list and no list stay distinct: "[]" gives an empty vector, a missing or
            // null member leaves assets unset, and ToJson writes them back as [] and null.
            manifest->assets.emplace();
            if (!assets->is_array()) throw std::runtime_error("resource manifest assets are not a list");
            for (const auto& entry : *assets) {
                if (entry.is_null()) {
                    manifest->assets->push_back(std::nullopt);
                    continue;
                }
                Asset asset;
                readString(entry, "key", asset.key);
                readString(entry, "md5", asset.md5);
                // Unlike the string fields, an explicit null is not skipped here: get<bool> throws
                // on it and the manifest is rejected.
                if (const auto c = entry.find("compressed"); c != entry.end()) asset.compressed = c->get<bool>();
                if (const auto s = entry.find("size"); s != entry.end()) {
                    // The conversion below would quietly cut a fraction, turning 1.5 into 1, so
                    // anything but an integer is refused first.
                    if (!s->is_number_integer()) throw std::runtime_error("asset size is not an integer: " + asset.key);
                    asset.size = s->get<int64_t>();
                }
                manifest->assets->push_back(std::move(asset));
            }
        }
        return manifest;
    } catch (const std::exception& e) {
        Log::LogError(e.what());
        return nullptr;
    }
}

std::string ResManifest::ToJson() const {
    // The ordered variant writes members in the order they are set here; the plain json type would
    // sort them by name.
    nlohmann::ordered_json doc;
    doc["packageUrl"] = packageUrl;
    doc["remoteVersionUrl"] = remoteVersionUrl;
    doc["remoteManifestUrl"] = remoteManifestUrl;
    doc["version"] = version;
    doc["searchPaths"] = searchPaths;
    if (!assets) {
        doc["assets"] = nullptr;
    } else {
        doc["assets"] = nlohmann::ordered_json::array();
        for (const auto& asset : *assets) {
            if (!asset) {
                doc["assets"].push_back(nullptr);
                continue;
            }
            nlohmann::ordered_json entry;
            entry["key"] = asset->key;
            entry["md5"] = asset->md5;
            entry["compressed"] = asset->compressed;
            entry["size"] = asset->size;
            doc["assets"].push_back(std::move(entry));
        }
    }
    return doc.dump();
}

void ResManifest::WriteToFile(const std::string& manifestFilepath) const {
    // ToJson is inside the try as well, because dump throws on strings that are not valid UTF-8.
    // The caller is not told about a failed write.
    try {
        platform::AtomicFile::write(manifestFilepath, ToJson());
    } catch (const std::exception& e) {
        Log::LogError(e.what());
    }
}

std::vector<std::string> ResManifest::GetSearchPaths() const { return ResourcePath::Split(searchPaths, ';'); }

// Only the key is cut to its file name, so assetName must be a bare name: the key "ui/a.ab"
// matches "a.ab", but the query "ui/a.ab" matches nothing.
bool ResManifest::HasAsset(const std::string& assetName) const {
    if (!assets) return false;
    for (const auto& asset : *assets)
        if (asset && ResourcePath::FileName(asset->key) == assetName) return true;
    return false;
}

bool ResManifest::HasPlainPackageUrl() const { return ResourcePath::IsPlainName(packageUrl); }
