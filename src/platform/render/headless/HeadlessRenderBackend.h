#pragma once

#include "platform/render/RenderBackend.h"

#include <cstdint>

namespace platform {

// Renders nowhere: the Renderer keeps the sorted draw list of the last frame for tests to read,
// and screenshots rasterise it in software.
class HeadlessRenderBackend : public RenderBackend {
public:
    explicit HeadlessRenderBackend(int32_t width = 1280, int32_t height = 720);

    void setScreenSize(int32_t width, int32_t height);
    Vector2 screenSize() const override { return size_; }
    void present(const RenderFrame& frame) override;

    int64_t presentedFrames() const { return presented_; }

private:
    Vector2 size_;
    int64_t presented_ = 0;
};

}  // namespace platform
