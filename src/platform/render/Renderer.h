#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/render/Layers.h"
#include "platform/render/Material.h"
#include "platform/render/PlaceholderSprites.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SortingLayers.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The front of the render module: a frame is begun, cameras and draws are added in any order,
// and ending the frame sorts the draw list and hands it to the back end.
class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);

    void beginFrame();
    void addCamera(const CameraView& camera);
    // Returns the world area the draws cover (empty without a sprite).
    Rect draw(const SpriteDraw& draw) { return drawList_.submit(draw); }
    Rect draw(const SpriteBatch& batch) { return drawList_.submit(batch); }
    void draw(const TextDraw& draw) { drawList_.submit(draw); }
    void draw(const MeshDraw& draw) { drawList_.submit(draw); }
    const RenderFrame& endFrame();

    // The last ended frame (empty before the first).
    const RenderFrame& lastFrame() const { return lastFrame_; }
    void saveScreenshot(const std::string& path);

    Vector2 screenSize() const { return backend_->screenSize(); }
    RenderBackend& backend() { return *backend_; }
    SortingLayers& sortingLayers() { return sortingLayers_; }
    const SortingLayers& sortingLayers() const { return sortingLayers_; }
    Layers& layers() { return layers_; }
    const Layers& layers() const { return layers_; }
    FontCache& fonts() { return fonts_; }
    PlaceholderSprites& placeholders() { return placeholders_; }
    MaterialLibrary& materials() { return materials_; }

private:
    std::unique_ptr<RenderBackend> backend_;
    SortingLayers sortingLayers_;
    Layers layers_;
    FontCache fonts_;
    PlaceholderSprites placeholders_;
    MaterialLibrary materials_;
    DrawList drawList_;
    std::vector<CameraView> cameras_;
    RenderFrame lastFrame_;
    int64_t frameIndex_ = 0;
};

}  // namespace platform
