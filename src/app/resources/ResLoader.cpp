/*
 * Reads a named file into bytes in three ways: from the built-in folder, from a text asset in a
 * bundle, or straight from disk. LoadText is shared and goes through the virtual LoadBytes, so a
 * loader that can give bytes can also give text. A name that cannot be served comes back as
 * nullopt.
 */
#include "app/resources/ResLoader.h"

#include "app/resources/AssetBundleManager.h"
#include "app/resources/FileSystem.h"
#include "app/resources/ResourcePath.h"

std::optional<std::string> ResLoader::LoadText(const std::string& filename) {
    const auto bytes = LoadBytes(filename);
    if (!bytes) return std::nullopt;
    return platform::asText(*bytes);
}

const std::vector<std::string> ResResourceLoader::TextFileSupportFormats = {
    ".txt", ".html", ".htm", ".xml", ".bytes", ".json", ".csv", ".yaml", ".fnt"};

// Only one suffix goes, the one at the end: "a.json.txt" becomes "a.json", and a name with no
// listed suffix is returned whole.
std::string ResResourceLoader::ResourceName(const std::string& filename) {
    for (const auto& suffix : TextFileSupportFormats)
        if (ResourcePath::EndsWith(filename, suffix)) return filename.substr(0, filename.rfind(suffix));
    return filename;
}

// The bare name is tried first, then each suffix in list order, so the suffix asked for has no
// priority: for "conf.json" an existing "conf.xml" is found before "conf.json".
std::optional<platform::Bytes> ResResourceLoader::LoadBytes(const std::string& filename) {
    const auto root = fs_.GetLocPath(FileSystem::LocPath::Loc_StreamingAssets);
    if (!root) return std::nullopt;
    const std::string name = ResourceName(filename);
    const std::string base = ResourcePath::JoinContained(ResourcePath::Join(*root, FileSystem::BuiltinResDirName), name);
    // JoinContained returns an empty string when the name would leave the built-in folder.
    if (base.empty()) return std::nullopt;
    if (auto bytes = FileSystem::ReadFileBytes(base)) return bytes;
    for (const auto& suffix : TextFileSupportFormats)
        if (auto bytes = FileSystem::ReadFileBytes(base + suffix)) return bytes;
    return std::nullopt;
}

std::optional<platform::Bytes> ResAssetLoader::LoadBytes(const std::string& filename) {
    auto* bundles = fs_.GetAssetBundleManager();
    const auto bundle = fs_.GetAssetBundleNameFromBundleList(filename);
    if (!bundles || !bundle) return std::nullopt;
    const auto asset = std::dynamic_pointer_cast<TextAsset>(
        bundles->LoadAsset(AssetKind::Text, *bundle, ResourcePath::FileName(filename), false));
    // The cast yields null both when nothing was loaded and when the object is not a text asset.
    if (!asset) return std::nullopt;
    return asset->bytes();
}

std::optional<platform::Bytes> ResFileLoader::LoadBytes(const std::string& filename) {
    return FileSystem::ReadFileBytes(filename);
}
