#include "world/TownAssets.h"

#include "platform/core/Engine.h"
#include "platform/render/components/RenderSystem.h"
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

std::shared_ptr<const platform::Sprite> FindSprite(platform::Engine& engine, const std::string& name) {
    platform::RenderSystem* render = platform::RenderSystem::Of(engine);
    return render && !name.empty() ? render->FindSprite(name) : nullptr;
}

void CallLater(platform::Component& host, float seconds, bool unscaled, std::function<void()> callback) {
    if (!callback) return;
    if (!(seconds > 0.0f)) {
        callback();
        return;
    }
    platform::tweenManagerOf(host.engine())
        .delayedCall(seconds, std::move(callback), unscaled)
        ->setTarget(&host, platform::aliveWhile(host));
}

}  // namespace world
