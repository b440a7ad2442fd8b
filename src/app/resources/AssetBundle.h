#pragma once
// Our asset bundle file: the bytes "M3AB", a little-endian 32-bit length, a JSON index of that
// length, then the assets' bytes one after the other. The index:
//   { "dependencies": ["common.ab"],
//     "assets": [ { "name": "lua/main.lua.bytes", "kind": "text", "offset": 0, "size": 120 },
//                 { "name": "pieces", "kind": "sprite", "offset": 120, "size": 900,
//                   "pixelsPerUnit": 100,
//                   "sprites": [ { "name": "piece_red", "rect": [0, 0, 32, 32], "pivot": [0.5, 0.5] } ] } ] }
// Offsets count from the first byte after the index. A sprite entry's bytes are a PNG; its
// sprites are rectangles of it (texture pixels from the top-left).

#include "app/resources/AssetObjects.h"
#include "platform/crypto/Bytes.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AssetBundleFormat {
public:
    struct Entry {
        std::string name;
        AssetKind kind = AssetKind::Text;
        platform::Bytes bytes;
        nlohmann::json extra = nlohmann::json::object();  // "sprites", "pixelsPerUnit" of atlases
    };

    static constexpr std::size_t kMaxIndexBytes = 16u << 20;

    static platform::Bytes Encode(const std::vector<std::string>& dependencies, const std::vector<Entry>& entries);
    // Throws std::runtime_error for anything but a well-formed bundle.
    struct Decoded {
        nlohmann::json index;
        std::size_t payloadOffset = 0;
    };
    static Decoded DecodeIndex(const platform::Bytes& file);
};

class AssetBundle : public AssetObject {
public:
    // Null when the file is missing or not a well-formed bundle.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& name, const std::string& path);
    static std::shared_ptr<AssetBundle> LoadFromMemory(const std::string& name, platform::Bytes file);

    const std::vector<std::string>& dependencies() const { return dependencies_; }
    // The stored names of every asset, in index order.
    std::vector<std::string> GetAllAssetNames() const;

    // An asset by its stored name or its file name, ignoring case. For the sprite kind the name is
    // a sprite's name, or an atlas's name, which gives the atlas's first sprite. Null when absent.
    std::shared_ptr<AssetObject> LoadAsset(const std::string& assetName, AssetKind kind);
    std::vector<std::shared_ptr<AssetObject>> LoadAllAssets(AssetKind kind);
    // The named asset and its sub-assets (the sprites of an atlas); the main object comes first.
    std::vector<std::shared_ptr<AssetObject>> LoadAssetWithSubAssets(const std::string& assetName, AssetKind kind);

    // Drops the bundle's data; with unloadAllLoadedObjects every object loaded from it is marked
    // destroyed.
    void Unload(bool unloadAllLoadedObjects);

private:
    struct Stored {
        std::string name;
        AssetKind kind;
        std::size_t offset;
        std::size_t size;
        nlohmann::json extra;
    };

    AssetBundle(std::string name, platform::Bytes file, AssetBundleFormat::Decoded decoded);
    const Stored* Find(const std::string& assetName, AssetKind kind) const;
    // The objects of one entry, built once: one object, or the sprites of an atlas.
    const std::vector<std::shared_ptr<AssetObject>>& Objects(const Stored& entry);
    std::vector<std::shared_ptr<AssetObject>> Build(const Stored& entry) const;
    platform::ByteView Payload(const Stored& entry) const;

    platform::Bytes file_;
    std::size_t payloadOffset_ = 0;
    std::vector<std::string> dependencies_;
    std::vector<Stored> entries_;
    std::map<std::size_t, std::vector<std::shared_ptr<AssetObject>>> loaded_;  // by entry index
    bool unloaded_ = false;
};
