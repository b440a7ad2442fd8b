/*
 * Carries a frame from clearing through sorting to presentation, and keeps the sorted result so
 * that a screenshot can be taken afterwards.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderError.h"

namespace platform {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) {
        throw RenderError("renderer needs a back end");
    }
}

void Renderer::beginFrame() {
    drawList_.clear();
    cameras_.clear();
}

void Renderer::addCamera(const CameraView& camera) {
    cameras_.push_back(camera);
    // Overwrites the size the caller passed, so the stored camera matches the back end's screen.
    cameras_.back().screenSize = backend_->screenSize();
}

const RenderFrame& Renderer::endFrame() {
    drawList_.takeSorted(lastFrame_, std::move(cameras_), backend_->screenSize());
    lastFrame_.frameIndex = frameIndex_++;
    // A moved-from vector has unspecified contents; clearing makes it reliably empty for the next
    // cameras.
    cameras_.clear();
    backend_->present(lastFrame_);
    return lastFrame_;
}

void Renderer::saveScreenshot(const std::string& path) {
    backend_->saveScreenshot(lastFrame_, path);
}

}  // namespace platform
