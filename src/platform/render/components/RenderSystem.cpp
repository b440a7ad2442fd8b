#include "platform/render/components/RenderSystem.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/SortingGroup.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"

namespace platform {

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine), renderer_(std::move(backend)) {}

RenderSystem* RenderSystem::Install(Engine& engine, std::unique_ptr<RenderBackend> backend) {
    RegisterComponentTypes();
    RenderSystem* system = engine.addService(std::make_shared<RenderSystem>(engine, std::move(backend)));
    engine.addHook(FramePhase::Render, [system](const Time&) { system->RenderFrame(); });
    return system;
}

RenderSystem* RenderSystem::Of(const Engine& engine) {
    return engine.service<RenderSystem>();
}

void RenderSystem::RegisterComponentTypes() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<TextRenderer>("TextRenderer");
    registry.Register<SortingGroup>("SortingGroup");
    registry.Register<Camera>("Camera");
}

std::shared_ptr<const Sprite> RenderSystem::FindSprite(const std::string& name) {
    if (resolver_) {
        if (auto sprite = resolver_(name)) {
            return sprite;
        }
    }
    return renderer_.placeholders().get(name);
}

std::vector<Camera*> RenderSystem::allCameras() const {
    std::vector<Camera*> cameras;
    engine_.scenes().ForEachObject([&cameras](GameObject& object) {
        if (!object.activeInHierarchy() || object.IsDestroyed()) {
            return;
        }
        for (Camera* camera : object.GetComponents<Camera>()) {
            if (camera->enabled() && !camera->IsDestroyed()) {
                cameras.push_back(camera);
            }
        }
    });
    return cameras;
}

Camera* RenderSystem::mainCamera() const {
    for (Camera* camera : allCameras()) {
        if (camera->isMain()) {
            return camera;
        }
    }
    return nullptr;
}

void RenderSystem::RenderFrame() {
    renderer_.beginFrame();
    for (const Camera* camera : allCameras()) {
        renderer_.addCamera(camera->view());
    }
    engine_.scenes().ForEachObject([this](GameObject& object) {
        if (!object.activeInHierarchy() || object.IsDestroyed()) {
            return;
        }
        for (RendererComponent* component : object.GetComponents<RendererComponent>()) {
            if (component->enabled() && !component->IsDestroyed()) {
                component->Submit(renderer_, component->ResolveSorting(renderer_));
            }
        }
    });
    renderer_.endFrame();
}

}  // namespace platform
