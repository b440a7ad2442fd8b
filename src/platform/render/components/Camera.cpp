/*
 * Turns the camera component's settings and its object's position into a CameraView, the snapshot
 * that RenderFrame hands to the renderer. The pixel sizes and point conversions each build a fresh
 * view, so they follow changes to the fields or the screen at once.
 */
#include "platform/render/components/Camera.h"

#include "platform/core/Engine.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/render/components/RenderSystem.h"

#include <cmath>

namespace platform {

// Every call walks the scenes through mainCamera(), so a caller needing it often within a frame
// should keep the result.
Camera* Camera::main() {
    Engine* engine = Engine::Current();
    RenderSystem* system = engine ? RenderSystem::Of(*engine) : nullptr;
    return system ? system->mainCamera() : nullptr;
}

CameraView Camera::view() const {
    CameraView view;
    view.position = transform().position();
    view.orthographicSize = orthographicSize_;
    view.viewport = viewport_;
    view.cullingMask = cullingMask_;
    view.depth = depth_;
    if (clearFlags_ == ClearFlags::SolidColor) {
        view.background = backgroundColor_;
    } else {
        view.background.reset();
    }
    // Without a render system the view keeps its default screen size.
    if (RenderSystem* system = RenderSystem::Of(engine())) {
        view.screenSize = system->renderer().screenSize();
    }
    return view;
}

int32_t Camera::pixelWidth() const {
    return static_cast<int32_t>(std::lround(view().pixelRect().width));
}

int32_t Camera::pixelHeight() const {
    return static_cast<int32_t>(std::lround(view().pixelRect().height));
}

void Camera::ReadFields(const nlohmann::json& fields) {
    orthographicSize_ = readField(fields, "orthographicSize", orthographicSize_);
    cullingMask_ = readField(fields, "cullingMask", cullingMask_);
    depth_ = readField(fields, "depth", depth_);
    backgroundColor_ = readColorField(fields, "backgroundColor", backgroundColor_);
    if (fields.contains("clearFlags")) {
        // Only the exact string "Nothing" turns clearing off; any other string selects SolidColor.
        clearFlags_ = fields.at("clearFlags").get<std::string>() == "Nothing" ? ClearFlags::Nothing : ClearFlags::SolidColor;
    }
    if (fields.contains("rect")) {
        const auto& r = fields.at("rect");
        // All four numbers are required, as at() throws when one is missing.
        viewport_ = {r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(), r.at(3).get<float>()};
    }
    isMain_ = readField(fields, "main", isMain_);
}

}  // namespace platform
