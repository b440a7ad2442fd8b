/*
 * Turns asset kinds into index names and back through one table, builds scene objects from
 * templates, and keeps the bundle manifest. A manifest is read from JSON into an ordered entry
 * list, then indexed by name so that dependency lookups need no scan. Template instantiation
 * depends on a current engine, whose scene manager does the building.
 */
#include "app/resources/AssetObjects.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"

#include <stdexcept>

namespace {

struct KindName {
    AssetKind kind;
    const char* name;
};

// Both lookups below scan this table, so a kind without a row is named "unknown" and its name
// cannot be read back.
constexpr KindName kKindNames[] = {
    {AssetKind::Text, "text"},          {AssetKind::Template, "template"},
    {AssetKind::Sprite, "sprite"},      {AssetKind::AudioClip, "audio"},
    {AssetKind::Font, "font"},          {AssetKind::AnimatorController, "animator"},
    {AssetKind::BundleManifest, "manifest"}, {AssetKind::Bundle, "bundle"},
};

}  // namespace

const char* AssetKindName(AssetKind kind) {
    for (const auto& entry : kKindNames)
        if (entry.kind == kind) return entry.name;
    return "unknown";
}

AssetKind AssetKindFromName(const std::string& name) {
    // "bundle" is refused although it has a row: it stands for a whole bundle, not an object
    // inside one.
    for (const auto& entry : kKindNames)
        if (name == entry.name && entry.kind != AssetKind::Bundle) return entry.kind;
    throw std::runtime_error("unknown asset kind: " + name);
}

platform::GameObject* ObjectTemplate::Instantiate(platform::GameObject* parent) const {
    auto* engine = platform::Engine::Current();
    if (!engine) throw std::logic_error("no engine to instantiate template " + name());
    return engine->scenes().InstantiateOrPlaceholder(description_, parent, "template " + name());
}

// The base is initialised before the members, so the name is read before sprite is moved from;
// sprite must not be null.
SpriteAsset::SpriteAsset(std::shared_ptr<const platform::Sprite> sprite, std::shared_ptr<const platform::SpriteAtlas> atlas)
    : AssetObject(sprite->name(), AssetKind::Sprite), sprite_(std::move(sprite)), atlas_(std::move(atlas)) {}

AssetBundleManifest::AssetBundleManifest(std::string name, std::vector<Entry> entries)
    : AssetObject(std::move(name), AssetKind::BundleManifest), entries_(std::move(entries)) {
    // try_emplace keeps the first index of a repeated name: entries a, b, a give a=0, b=1, while
    // GetAllAssetBundles still lists a twice.
    for (std::size_t i = 0; i < entries_.size(); ++i) byName_.try_emplace(entries_[i].name, i);
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::FromJson(std::string name, const nlohmann::json& doc) {
    std::vector<Entry> entries;
    // A missing "bundles" or "name" throws; missing "dependencies" means none.
    for (const auto& bundle : doc.at("bundles")) {
        Entry entry{bundle.at("name").get<std::string>(), {}};
        if (const auto deps = bundle.find("dependencies"); deps != bundle.end())
            entry.dependencies = deps->get<std::vector<std::string>>();
        entries.push_back(std::move(entry));
    }
    return std::make_shared<AssetBundleManifest>(std::move(name), std::move(entries));
}

nlohmann::json AssetBundleManifest::ToJson() const {
    nlohmann::json bundles = nlohmann::json::array();
    for (const auto& entry : entries_)
        bundles.push_back({{"name", entry.name}, {"dependencies", entry.dependencies}});
    return {{"bundles", std::move(bundles)}};
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_) names.push_back(entry.name);
    return names;
}

std::vector<std::string> AssetBundleManifest::GetDependencies(const std::string& bundleName) const {
    const auto it = byName_.find(bundleName);
    // An unknown bundle looks the same as one without dependencies.
    return it == byName_.end() ? std::vector<std::string>{} : entries_[it->second].dependencies;
}
