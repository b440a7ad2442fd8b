/*
 * Gives back ends a shared screenshot path that depends only on the frame passed in.
 */
#include "platform/render/RenderBackend.h"

#include "platform/render/sdl/SdlRasterizer.h"

namespace platform {

void RenderBackend::saveScreenshot(const RenderFrame& frame, const std::string& path) {
    SdlRasterizer::rasterize(frame)->savePng(path);
}

}  // namespace platform
