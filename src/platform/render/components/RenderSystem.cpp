#include "platform/render/components/RenderSystem.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

#include <optional>

#include "platform/render/components/Camera.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/render/components/RenderRoles.h"
#include "platform/render/components/SpriteMask.h"
#include "platform/render/components/SortingGroup.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"

namespace platform {

namespace {

// Whether the object is in the subtree of the other (below it, not the same).
bool isBelow(const GameObject& object, const GameObject& other) {
    for (const GameObject* parent = object.parent(); parent; parent = parent->parent())
        if (parent == &other) return true;
    return false;
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine), renderer_(std::move(backend)) {}

RenderSystem* RenderSystem::Install(Engine& engine, std::unique_ptr<RenderBackend> backend) {
    RegisterComponentTypes();
    RenderSystem* system = engine.addService(std::make_shared<RenderSystem>(engine, std::move(backend)));
    system->renderer().materials().SetWarningSink([&engine](const std::string& message) { engine.log().Warning(message); });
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
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SpriteMask>("SpriteMask");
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
    std::vector<RendererComponent*> drawn;
    // One walk of the scene gathers the cameras and the draws; cameras keep the walk's order.
    // An object's components are looked at in place, up to the count it had before its draws (a
    // draw may add components; those draw next frame). The walk goes depth first, parents before
    // their children, so each object's nearest sorting group is the last one met whose object is
    // above it. The groups met are kept on a stack with their objects (most scenes have none or
    // few), and left once the walk is past their objects' subtrees.
    auto& groups = walkGroups_;
    groups.clear();
    RolesMemo<RenderRoles::Roles, RenderRoles::Of> roleMemo;
    engine_.scenes().ForEachObject([this, &drawn, &groups, &roleMemo](GameObject& object) {
        if (!object.activeInHierarchy() || object.IsDestroyed()) return;  // nothing below draws
        while (!groups.empty() && !isBelow(object, *groups.back().first)) groups.pop_back();
        const SortingGroup* inherited = groups.empty() ? nullptr : groups.back().second;
        const auto& components = object.components();
        const std::size_t count = components.size();
        const SortingGroup* ownGroup = nullptr;
        bool drawsHere = false;
        for (std::size_t i = 0; i < count; ++i) {
            Component* component = components[i].get();
            if (!component) continue;
            const RenderRoles::Roles roles = roleMemo.of(*component);
            if (roles == 0) continue;
            if (roles & RenderRoles::Camera) {
                const auto* camera = static_cast<const Camera*>(component);
                if (camera->enabled() && !camera->IsDestroyed()) renderer_.addCamera(camera->view());
            }
            if ((roles & RenderRoles::SortingGroup) && !ownGroup) ownGroup = static_cast<const SortingGroup*>(component);
            drawsHere = drawsHere || (roles & RenderRoles::Renderer);
        }
        // Only the first sorting group of an object counts, and only while it is enabled.
        const SortingGroup* group = inherited;
        if (ownGroup && ownGroup->enabled()) groups.emplace_back(&object, group = ownGroup);
        if (!drawsHere) return;
        for (std::size_t i = 0; i < count; ++i) {
            Component* found = components[i].get();
            auto* component = found && (roleMemo.of(*found) & RenderRoles::Renderer) ? static_cast<RendererComponent*>(found) : nullptr;
            if (component && component->enabled() && !component->IsDestroyed()) {
                component->drawnBounds_.reset();
                component->Submit(renderer_, component->ResolveSorting(renderer_, group));
                drawn.push_back(component);
            }
        }
    });
    const platform::RenderFrame& frame = renderer_.endFrame();
    UpdateVisibility(frame, drawn);
}

void RenderSystem::UpdateVisibility(const platform::RenderFrame& frame, const std::vector<RendererComponent*>& drawn) {
    std::vector<ObjectRef<RendererComponent>> nowVisible;
    for (RendererComponent* component : drawn) {
        std::optional<Rect> area;  // worked out for the first camera that sees the layer
        bool seen = false;
        for (const CameraView& camera : frame.cameras) {
            if (seen || !camera.seesLayer(component->layer())) continue;
            if (!area) area = component->drawnBounds_ ? *component->drawnBounds_ : component->bounds();
            seen = area->overlaps(camera.worldRect());
        }
        if (seen) {
            nowVisible.emplace_back(component);
            component->seenInFrame_ = frame.frameIndex;
        }
    }
    // Those seen last frame and not now (hidden, disabled, moved away) turn invisible first.
    for (const auto& ref : visible_)
        if (RendererComponent* component = ref.Get(); component && component->seenInFrame_ != frame.frameIndex)
            engine_.guarded([&] { component->SetVisible(false); });
    for (const auto& ref : nowVisible)
        if (RendererComponent* component = ref.Get()) engine_.guarded([&] { component->SetVisible(true); });
    visible_ = std::move(nowVisible);
}

}  // namespace platform
