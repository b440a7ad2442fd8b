#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// Draws sorted frames onto an SDL renderer (a window's, or a software one on a surface).
// Keeps the renderer's copies of textures and of rendered texts between frames.
class SdlRasterizer {
public:
    explicit SdlRasterizer(SDL_Renderer* renderer);  // not owned
    ~SdlRasterizer();
    SdlRasterizer(const SdlRasterizer&) = delete;
    SdlRasterizer& operator=(const SdlRasterizer&) = delete;

    void draw(const RenderFrame& frame);

    // The frame drawn into a new image of the frame's screen size, with SDL's software renderer.
    static std::shared_ptr<Texture> rasterize(const RenderFrame& frame);

private:
    struct CachedTexture {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
        uint64_t revision = 0;
    };
    struct CachedText {
        std::weak_ptr<const Font> font;
        SDL_Texture* texture = nullptr;
        int64_t lastUsed = 0;
    };

    SDL_Texture* upload(const Texture& texture);
    SDL_Texture* textureFor(const std::shared_ptr<const Texture>& texture);
    SDL_Texture* textFor(const DrawCommand& command);
    void drawCommand(const DrawCommand& command, const CameraView& camera, float screenHeight);
    void dropUnused();

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    std::map<std::pair<const Font*, std::string>, CachedText> texts_;
    int64_t drawCount_ = 0;
};

}  // namespace platform
