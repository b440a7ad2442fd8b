/*
 * Opens the game window with an SDL renderer and shows each frame by letting the rasterizer draw
 * it and then presenting it. The constructor either leaves window, renderer and rasterizer ready
 * or throws RenderError.
 */
#include "platform/render/sdl/SdlRenderBackend.h"

#include "platform/render/RenderError.h"

namespace platform {

SdlRenderBackend::SdlRenderBackend(const std::string& title, int32_t width, int32_t height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw RenderError(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE));
    if (window_) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        // Falls back to drawing on the processor when no accelerated renderer with vsync can be
        // made.
        if (!renderer_) {
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
    }
    if (!renderer_) {
        // The message is copied first, as the calls below may replace SDL's last error. A
        // constructor that throws gets no destructor call, so video is shut down here.
        const std::string error = SDL_GetError();
        renderer_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw RenderError("cannot open the game window: " + error);
    }
    rasterizer_ = std::make_unique<SdlRasterizer>(renderer_.get());
}

SdlRenderBackend::~SdlRenderBackend() {
    // The rasterizer works with the renderer's textures and the renderer draws to the window, so
    // each goes before what it depends on.
    rasterizer_.reset();
    renderer_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2 SdlRenderBackend::screenSize() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlRenderBackend::present(const RenderFrame& frame) {
    rasterizer_->draw(frame);
    SDL_RenderPresent(renderer_.get());
}

}  // namespace platform
