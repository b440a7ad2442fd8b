/*
 * Stands in for a screen: it reports a set size and counts presented frames without reading them.
 */
#include "platform/render/headless/HeadlessRenderBackend.h"

#include "platform/render/RenderError.h"

namespace platform {

HeadlessRenderBackend::HeadlessRenderBackend(int32_t width, int32_t height) {
    setScreenSize(width, height);
}

void HeadlessRenderBackend::setScreenSize(int32_t width, int32_t height) {
    // Checked before size_ changes, so a refused call keeps the earlier size.
    if (width <= 0 || height <= 0) {
        throw RenderError("screen size must be positive");
    }
    size_ = {static_cast<float>(width), static_cast<float>(height)};
}

void HeadlessRenderBackend::present(const RenderFrame&) {
    ++presented_;
}

}  // namespace platform
