#pragma once

#include <SDL.h>

#include <memory>

namespace platform {

// Owning handles for SDL objects, so every exit path frees them.
struct SdlDeleter {
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;

}  // namespace platform
