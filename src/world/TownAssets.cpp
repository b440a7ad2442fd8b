/*
 * Finds object templates and sprites by name and delivers them either inside the call or later
 * through a callback. The template calls end in LoadTemplate, so an empty name yields null in each
 * of them. Work that waits is tied to a host component: by a routine for templates, a weak
 * reference for sprites and a tween for delays.
 */
#include "world/TownAssets.h"

#include "app/resources/ResourceMgr.h"
#include "app/resources/SpriteMgr.h"
#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/tween/EngineTweens.h"

namespace world {

std::shared_ptr<platform::Template> LoadTemplate(platform::Engine& engine, const std::string& name) {
    if (name.empty()) return nullptr;
    return platform::Template::Load(engine, name);
}

platform::GameObject* InstantiateTemplate(platform::Engine& engine, const std::string& name, platform::GameObject* parent) {
    const auto found = LoadTemplate(engine, name);
    return found ? found->Instantiate(engine, parent) : nullptr;
}

namespace {

// Parameters are taken by value because the coroutine outlives the call that started it; a
// reference to the name could dangle after the wait.
platform::Routine LoadLater(std::string name, std::function<void(std::shared_ptr<platform::Template>)> arrived,
                            platform::Engine* engine) {
    co_await platform::NextFrame{};
    arrived(LoadTemplate(*engine, name));
}

}  // namespace

void LoadTemplateAsync(platform::Component& host, const std::string& name,
                       std::function<void(std::shared_ptr<platform::Template>)> arrived) {
    host.StartRoutine(LoadLater(name, std::move(arrived), &host.engine()));
}

void LoadSprite(platform::Component& host, const std::string& name, SpriteArrived arrived) {
    if (name.empty() || !arrived) return;
    SpriteMgr& sprites = SpriteMgr::Instance();
    const auto atlas = sprites.GetSpriteAtlasName(name);
    if (!atlas) {
        Log::LogWarning("[town] no atlas lists the sprite " + name);
        return;
    }
    // A cached sprite arrives before LoadSprite returns, so the caller must be ready for it by
    // then.
    if (const auto cached = sprites.GetCachedSprite(name)) {
        arrived(cached->sprite());
        return;
    }
    ResourceMgr* resources = sprites.GetResourceMgr();
    if (!resources) {
        Log::LogWarning("[town] no resources to load the atlas " + *atlas);
        return;
    }
    platform::ObjectRef<platform::Component> alive(&host);
    resources->AsyncLoadSprites(*atlas, *atlas, false, nullptr, [alive, name, arrived = std::move(arrived)](const auto&) {
        if (!alive) return;
        // Looks the sprite up again by name, since the load was for a whole atlas.
        if (const auto loaded = SpriteMgr::Instance().GetCachedSprite(name)) arrived(loaded->sprite());
        else Log::LogWarning("[town] the sprite did not arrive: " + name);
    });
}

void CallLater(platform::Component& host, float seconds, bool unscaled, std::function<void()> callback) {
    if (!callback) return;
    // Written as a negation so that NaN also runs the callback at once.
    if (!(seconds > 0.0f)) {
        callback();
        return;
    }
    platform::tweenManagerOf(host.engine())
        .delayedCall(seconds, std::move(callback), unscaled)
        ->setTarget(&host, platform::aliveWhile(host));
}

}  // namespace world
