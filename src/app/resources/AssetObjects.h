#pragma once
// The objects that asset bundles hold. Every loaded object knows its name and kind, and learns
// when its bundle was unloaded together with its objects (IsDestroyed), so caches that still
// hold it can tell.

#include "platform/crypto/Bytes.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class GameObject;
class SoundClip;
class Sprite;
class SpriteAtlas;
}  // namespace platform

enum class AssetKind {
    Text,                // text or raw bytes
    Template,            // an object template in the scene JSON format
    Sprite,              // a sprite of an atlas (the atlas is a PNG with sprite rectangles)
    AudioClip,           // encoded sound data
    Font,                // font file data
    AnimatorController,  // animation states in JSON
    BundleManifest,      // the list of bundles and their dependencies
    Bundle,              // a whole bundle (asynchronous loads that ask for the bundle itself)
};

// The kind's name in bundle indexes ("text", "template", "sprite", ...); "bundle" for Bundle.
const char* AssetKindName(AssetKind kind);
// The kind of an index name; throws std::runtime_error for an unknown name.
AssetKind AssetKindFromName(const std::string& name);

class AssetObject {
public:
    AssetObject(std::string name, AssetKind kind) : name_(std::move(name)), kind_(kind) {}
    virtual ~AssetObject() = default;

    const std::string& name() const { return name_; }
    AssetKind kind() const { return kind_; }
    bool IsDestroyed() const { return destroyed_; }
    void MarkDestroyed() { destroyed_ = true; }

private:
    std::string name_;
    AssetKind kind_;
    bool destroyed_ = false;
};

// Raw bytes of a text or data file.
class TextAsset : public AssetObject {
public:
    TextAsset(std::string name, platform::Bytes bytes) : AssetObject(std::move(name), AssetKind::Text), bytes_(std::move(bytes)) {}
    const platform::Bytes& bytes() const { return bytes_; }
    std::string text() const { return platform::asText(bytes_); }

private:
    platform::Bytes bytes_;
};

// One object entry of the scene JSON format, checked when it is read (see
// platform::SceneManager::CheckObject) and built into scene objects on demand.
class ObjectTemplate : public AssetObject {
public:
    ObjectTemplate(std::string name, nlohmann::json description)
        : AssetObject(std::move(name), AssetKind::Template), description_(std::move(description)) {}
    const nlohmann::json& description() const { return description_; }
    // Builds the object tree in the current engine, under parent or as a root of the active scene;
    // a tree that cannot be built logs once and gives an empty placeholder object.
    platform::GameObject* Instantiate(platform::GameObject* parent = nullptr) const;

private:
    nlohmann::json description_;
};

class SpriteAsset : public AssetObject {
public:
    SpriteAsset(std::shared_ptr<const platform::Sprite> sprite, std::shared_ptr<const platform::SpriteAtlas> atlas);
    const std::shared_ptr<const platform::Sprite>& sprite() const { return sprite_; }
    const std::shared_ptr<const platform::SpriteAtlas>& atlas() const { return atlas_; }

private:
    std::shared_ptr<const platform::Sprite> sprite_;
    std::shared_ptr<const platform::SpriteAtlas> atlas_;
};

// Encoded data (sound, font, animation JSON) handed to the module that plays or draws it.
class DataAsset : public AssetObject {
public:
    DataAsset(std::string name, AssetKind kind, platform::Bytes bytes) : AssetObject(std::move(name), kind), bytes_(std::move(bytes)) {}
    const platform::Bytes& bytes() const { return bytes_; }

private:
    platform::Bytes bytes_;
};

class AudioClip : public DataAsset {
public:
    AudioClip(std::string name, platform::Bytes bytes) : DataAsset(std::move(name), AssetKind::AudioClip, std::move(bytes)) {}

    // The playable sound, decoded by the audio manager on first play; null until then and after
    // the clip is released.
    std::shared_ptr<platform::SoundClip> sound;
};

class FontAsset : public DataAsset {
public:
    FontAsset(std::string name, platform::Bytes bytes) : DataAsset(std::move(name), AssetKind::Font, std::move(bytes)) {}
};

class AnimatorController : public DataAsset {
public:
    AnimatorController(std::string name, platform::Bytes bytes)
        : DataAsset(std::move(name), AssetKind::AnimatorController, std::move(bytes)) {}
};

// All bundle names and each bundle's direct dependencies, in the order of the manifest.
class AssetBundleManifest : public AssetObject {
public:
    struct Entry {
        std::string name;
        std::vector<std::string> dependencies;
    };
    AssetBundleManifest(std::string name, std::vector<Entry> entries);

    // {"bundles":[{"name":"a.ab","dependencies":["b.ab"]}, ...]}
    static std::shared_ptr<AssetBundleManifest> FromJson(std::string name, const nlohmann::json& doc);
    nlohmann::json ToJson() const;

    std::vector<std::string> GetAllAssetBundles() const;
    // Direct dependencies; a dependency's own dependencies are asked of it in turn.
    std::vector<std::string> GetDependencies(const std::string& bundleName) const;

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> byName_;  // first entry of each name
};
