/*
 * Turns template text into checked JSON and keeps the result for reuse. Load looks in a cache held
 * as an engine service, and only on a miss reads the content source and hands the text to Parse.
 * Instantiate passes the stored description to the scene manager and leaves it unchanged for the
 * next spawn.
 */
#include "platform/core/Template.h"

#include <map>

#include "platform/core/ContentSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace platform {

namespace {

// Templates already read, per engine: a template is read once however often it is spawned.
struct TemplateCache {
    std::map<std::string, std::shared_ptr<Template>> loaded;
};

}  // namespace

Template::Template(std::string name, nlohmann::json description)
    : name_(std::move(name)), description_(std::move(description)) {}

std::shared_ptr<Template> Template::Parse(std::string name, const std::string& text) {
    // With exceptions off, broken JSON comes back as a discarded value, so it ends in the same
    // SceneError as an array or a number.
    nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
    if (description.is_discarded() || !description.is_object())
        throw SceneError("template " + name + " is not a JSON object");
    SceneManager::CheckObject(description);
    return std::make_shared<Template>(std::move(name), std::move(description));
}

std::shared_ptr<Template> Template::Load(Engine& engine, const std::string& name) {
    auto* cache = engine.service<TemplateCache>();
    if (!cache) cache = engine.addService(std::make_shared<TemplateCache>());
    if (auto it = cache->loaded.find(name); it != cache->loaded.end()) return it->second;
    const auto text = ContentSource::Of(engine).Load(ContentKind::Template, name);
    if (!text) {
        engine.log().WarningOnce("template:" + name, "missing template: " + name);
        return nullptr;
    }
    try {
        auto loaded = Parse(name, *text);
        // Only a parsed template is stored; after a failure the next Load asks the content source
        // again.
        cache->loaded[name] = loaded;
        return loaded;
    } catch (const SceneError& error) {
        engine.log().WarningOnce("template:" + name, std::string("bad template ") + name + ": " + error.what());
        return nullptr;
    }
}

GameObject* Template::Instantiate(Engine& engine, GameObject* parent) const {
    return engine.scenes().InstantiateOrPlaceholder(description_, parent, "template " + name_);
}

}  // namespace platform
