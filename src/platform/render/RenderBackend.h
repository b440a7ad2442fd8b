#pragma once

#include "platform/render/DrawList.h"

#include <string>

namespace platform {

// Where a sorted frame goes: a window, or a recorder for tests.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Drawable size in pixels.
    virtual Vector2 screenSize() const = 0;
    virtual void present(const RenderFrame& frame) = 0;
    // Writes the frame as a PNG of the screen size. Every back end rasterises it the same way,
    // with SDL's software renderer, so screenshots need no display.
    virtual void saveScreenshot(const RenderFrame& frame, const std::string& path);
};

}  // namespace platform
