#pragma once

#include "platform/render/RenderBackend.h"
#include "platform/render/sdl/SdlHandles.h"
#include "platform/render/sdl/SdlRasterizer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// A resizable desktop window drawn with the SDL2 renderer (accelerated with vsync when
// available, software otherwise).
class SdlRenderBackend : public RenderBackend {
public:
    SdlRenderBackend(const std::string& title, int32_t width, int32_t height);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    Vector2 screenSize() const override;
    void present(const RenderFrame& frame) override;

    SDL_Window* window() const { return window_.get(); }

private:
    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<SdlRasterizer> rasterizer_;
};

}  // namespace platform
