#pragma once

#include "platform/core/Object.h"
#include "platform/render/Renderer.h"

#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Camera;
class Engine;
class GameObject;
class RendererComponent;
class SortingGroup;

// The engine-wide render state: the Renderer and its back end, the lookup of sprites by name,
// and the render phase of the frame loop, which draws what every active, enabled camera sees
// of the active, enabled renderers (taken in scene order, so ties keep hierarchy order).
class RenderSystem {
public:
    // Returns a sprite for a name, or null when it has no art for it.
    using SpriteResolver = std::function<std::shared_ptr<const Sprite>(const std::string&)>;

    RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend);

    // Registers the render component types, adds the system to the engine as a service and
    // hooks it into the render phase.
    static RenderSystem* Install(Engine& engine, std::unique_ptr<RenderBackend> backend);
    static RenderSystem* Of(const Engine& engine);
    static void RegisterComponentTypes();

    Renderer& renderer() { return renderer_; }

    // The resource layer sets the resolver; names it does not know get a placeholder.
    void SetSpriteResolver(SpriteResolver resolver) {
        resolver_ = std::move(resolver);
        ++resolverGeneration_;
    }
    // Changes whenever the resolver does: a cache of found sprites is stale once it moved.
    uint64_t resolverGeneration() const { return resolverGeneration_; }
    std::shared_ptr<const Sprite> FindSprite(const std::string& name);

    Camera* mainCamera() const;
    std::vector<Camera*> allCameras() const;

    // Draws one frame (the render phase calls it).
    void RenderFrame();

private:
    void UpdateVisibility(const platform::RenderFrame& frame, const std::vector<RendererComponent*>& drawn);

    Engine& engine_;
    Renderer renderer_;
    SpriteResolver resolver_;
    uint64_t resolverGeneration_ = 0;
    std::vector<ObjectRef<RendererComponent>> visible_;  // seen by a camera in the last frame
    // The render walk's enabled sorting groups above the object visited, nearest last, with their
    // objects (kept for its capacity).
    std::vector<std::pair<const GameObject*, const SortingGroup*>> walkGroups_;
};

}  // namespace platform
