/*
 * Recomputes an orthographic camera's size whenever the screen size differs from the last one
 * handled. Awake saves the configured design, and every fit starts from that copy, so repeated
 * resizes do not build on each other. Adapt then publishes the fitted resolution, sets the camera
 * and calls the listeners, in that order, so listeners see the finished result.
 */
#include "ui/adapters/ScreenAdapterCamera.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/root/Log.h"
#include "platform/core/SceneFields.h"
#include "platform/render/components/Camera.h"
#include "ui/adapters/ScreenSize.h"

ScreenAdapterCamera::CameraSizeAdaptCompleteDelegate ScreenAdapterCamera::CameraSizeAdaptCompleteDelegate::FromScript(
    platform::LuaFunction function) {
    CameraSizeAdaptCompleteDelegate listener;
    listener.script = std::move(function);
    return listener;
}

bool ScreenAdapterCamera::CameraSizeAdaptCompleteDelegate::SameAs(const CameraSizeAdaptCompleteDelegate& other) const {
    // A script listener matches only another script listener; receiver and operation are compared
    // only when neither side has a script.
    if (script || other.script) return script && other.script && script.refersTo(other.script);
    return receiver == other.receiver && operation == other.operation;
}

void ScreenAdapterCamera::RegisterCameraAdaptCompleteListener(CameraSizeAdaptCompleteDelegate listener) {
    if (listener.empty()) return;
    onCameraSizeAdaptComplete.push_back(std::move(listener));
}

void ScreenAdapterCamera::RemoveCameraAdaptCompleteListener(const CameraSizeAdaptCompleteDelegate& listener) {
    if (listener.empty()) return;
    // The search runs from the newest entry backwards and one entry is erased, so a listener
    // registered twice stays registered once. std::next(found).base() is the forward iterator to
    // the element that found refers to.
    const auto found = std::find_if(onCameraSizeAdaptComplete.rbegin(), onCameraSizeAdaptComplete.rend(),
                                    [&listener](const auto& entry) { return entry.SameAs(listener); });
    if (found != onCameraSizeAdaptComplete.rend()) onCameraSizeAdaptComplete.erase(std::next(found).base());
}

void ScreenAdapterCamera::Awake() { design_ = designResolutionSize; }

void ScreenAdapterCamera::Adapt() {
    const platform::Vector2 screen = ScreenSizeOf(engine());
    // Recorded even when the fit is refused below; otherwise Update would retry and log the
    // warning on every frame of a minimised window.
    adaptedScreen_ = screen;
    // A screen without an area (a minimised window) has no aspect: the camera stays as it is.
    if (!IsUsableScreen(screen) || !IsUsableScreen(design_)) {
        Log::LogWarning(fmt::format("[ScreenAdapterCamera] cannot fit a {}x{} screen to a {}x{} design", screen.x, screen.y,
                                    design_.x, design_.y));
        return;
    }
    platform::Vector2 fitted = design_;
    // For a 1080x1920 design, a 1080x2400 screen is taller and gives 1080x2400, while a 1536x2048
    // screen is wider and gives 1440x1920.
    if (screen.y / screen.x > fitted.y / fitted.x)
        fitted.y = screen.y / (screen.x / fitted.x);
    else
        fitted.x = screen.x / (screen.y / fitted.y);
    designResolutionSize = fitted;
    // Orthographic size is half the visible height, here at 100 pixels per unit: a fitted height
    // of 2400 with a multiplier of 1 gives 12.
    float size = fitted.y * 0.5f * designScaleMultiper / 100.0f;
    // A maximum of -1 means no limit.
    if (maxCameraOrthographicSize != -1.0f && size > maxCameraOrthographicSize) size = maxCameraOrthographicSize;
    if (platform::Camera* camera = GetComponent<platform::Camera>()) camera->SetOrthographicSize(size);
    // Because the pass runs over a copy, a listener added during it is first called at the next
    // fit, and one removed during it may still be called this time.
    const auto listeners = onCameraSizeAdaptComplete;  // a listener may remove itself
    for (const auto& listener : listeners) {
        if (listener.script)
            listener.script.tryCall();
        else if (listener.invoke)
            listener.invoke();
    }
}

void ScreenAdapterCamera::Update() {
    const platform::Vector2 screen = ScreenSizeOf(engine());
    if (screen.x != adaptedScreen_.x || screen.y != adaptedScreen_.y) Adapt();
}

void ScreenAdapterCamera::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    if (const auto it = fields.find("designResolutionSize"); it != fields.end() && it->is_array() && it->size() == 2)
        designResolutionSize = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    designScaleMultiper = platform::readSceneField(fields, "designScaleMultiper", designScaleMultiper);
    maxCameraOrthographicSize = platform::readSceneField(fields, "maxCameraOrthographicSize", maxCameraOrthographicSize);
}
