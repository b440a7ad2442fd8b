/*
 * Moves and zooms the town camera by collecting changes and applying them in LateUpdate. Move,
 * Zoom and LookAt only fill moveDeltaVector and increaseOthorgraphicSize; LateUpdate adds inertia,
 * tries the result on the camera and checks it against the background. A change that fits is added
 * to the committed position and size and reported; one that leaves the background is undone by
 * going back to the committed values. The boundary flags keep the result of the last try, which
 * tells the next Move or Zoom which sides to avoid.
 */
#include "world/camera/CameraController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "ui/adapters/ScreenAdapterCamera.h"
#include "world/SceneLinks.h"
#include "world/camera/DebugLines.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using platform::Vector2;
using platform::Vector3;

bool IsZero(Vector3 v) {
    return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f;
}

}  // namespace

platform::Camera* CameraController::camera() const {
    return townCamera.Get();
}

void CameraController::ReadFields(const nlohmann::json& fields) {
    defaultCameraSize = fields.value("defaultCameraSize", defaultCameraSize);
    shakeValue = fields.value("shakeValue", shakeValue);
    orthoZoomSpeed = fields.value("orthoZoomSpeed", orthoZoomSpeed);
    inertiaDecelerationRate = fields.value("inertiaDecelerationRate", inertiaDecelerationRate);
    minCameraSize = fields.value("minCameraSize", minCameraSize);
    maxCameraSize = fields.value("maxCameraSize", maxCameraSize);
    backgroudCollider = world::ReadLink(fields, "backgroudCollider", backgroudCollider);
}

void CameraController::Awake() {
    auto* cam = GetComponent<platform::Camera>();
    // Set before ScreenSize is called, which without a camera answers 1 by 1 and would misplace
    // the screen centre.
    townCamera = cam;
    isOrthoGraphic = cam && cam->orthographic();
    const Vector2 screen = ScreenSize();
    screenCenterPoint = {screen.x * 0.5f, screen.y * 0.5f};
    if (auto* object = world::ResolveLink(*gameObject(), backgroudCollider))
        if (auto* box = object->GetComponent<platform::BoxCollider2D>()) backgroudBounds = box->bounds();
    if (cam) {
        defaultCameraCullingMask = cam->cullingMask();
        // Stands when there is no render system or indicator layer; suspending then hides nothing.
        suspendCameraCullingMask = defaultCameraCullingMask;
        if (auto* render = platform::RenderSystem::Of(engine())) {
            platform::Layers& layers = render->renderer().layers();
            // The town names its indicator layer when nothing else took the slot.
            if (layers.nameToLayer(kIndicatorLayerName) < 0 && layers.layerToName(kIndicatorLayer).empty())
                layers.define(kIndicatorLayer, kIndicatorLayerName);
            const int32_t layer = layers.nameToLayer(kIndicatorLayerName);
            if (layer >= 0)
                suspendCameraCullingMask = static_cast<int32_t>(static_cast<uint32_t>(defaultCameraCullingMask) &
                                                                ~static_cast<uint32_t>(platform::Layers::maskOf(layer)));
        }
        cameraCurrentPosition = transform().position();
        cameraCurrentOrthographicSize = cam->orthographicSize();
    }
    previousFramePosition = transform().position();
    UpdateViewBounds();
    if (auto* adapter = GetComponent<ScreenAdapterCamera>()) adapter->RegisterCameraAdaptCompleteListener(AdaptListener());
}

// Builds an equal listener on each call: the receiver and the address of operation identify it, so
// the one made for removal matches the one registered. The reference to the controller is weak, so
// a call after its destruction does nothing.
ScreenAdapterCamera::CameraSizeAdaptCompleteDelegate CameraController::AdaptListener() {
    static const char operation = 0;  // names this listener for its removal
    platform::ObjectRef<CameraController> self(this);
    ScreenAdapterCamera::CameraSizeAdaptCompleteDelegate listener;
    listener.receiver = this;
    listener.operation = &operation;
    listener.invoke = [self] {
        CameraController* controller = self.Get();
        const platform::Camera* cam = controller ? controller->camera() : nullptr;
        if (!cam) return;
        // Only the first fit counts: the controller stops listening inside its callback.
        if (auto* adapter = controller->GetComponent<ScreenAdapterCamera>())
            adapter->RemoveCameraAdaptCompleteListener(controller->AdaptListener());
        controller->OnCameraAdaptComplete(cam->orthographicSize());
    };
    return listener;
}

// The fitted size becomes the widest zoom and half of it the closest: a fit of 12 allows 6 to 12.
// The default size is then set and also committed, or the next LateUpdate would start from the
// size before the fit.
void CameraController::OnCameraAdaptComplete(float adaptedSize) {
    maxCameraSize = adaptedSize;
    minCameraSize = adaptedSize * 0.5f;
    auto* cam = camera();
    if (!cam) return;
    cam->SetOrthographicSize(defaultCameraSize);
    viewBounds = {};
    UpdateViewBounds();
    cameraCurrentPosition = transform().position();
    cameraCurrentOrthographicSize = cam->orthographicSize();
}

// At least 1 in each direction, because callers divide by it.
Vector2 CameraController::ScreenSize() const {
    const auto* cam = camera();
    if (!cam) return {1.0f, 1.0f};
    return {static_cast<float>(std::max(1, cam->pixelWidth())), static_cast<float>(std::max(1, cam->pixelHeight()))};
}

Vector3 CameraController::GetPosition() const {
    return transform().position();
}

float CameraController::GetCurrentOrthographicSize() const {
    const auto* cam = camera();
    return cam ? cam->orthographicSize() : 0.0f;
}

Vector2 CameraController::GetCameraViewWidthAndHeight(float increaseSize) {
    const auto* cam = camera();
    if (!cam || !isOrthoGraphic) return {};
    // An orthographic size is half the height: size 5 at aspect 1.5 gives a view of 15 by 10.
    const float h = 2.0f * (cam->orthographicSize() + increaseSize);
    viewSizeCache = {h * cam->aspect(), h};
    return viewSizeCache;
}

void CameraController::UpdateViewBounds() {
    const Vector2 size = GetCameraViewWidthAndHeight(0.0f);
    halfViewSizeCache = {size.x * 0.5f, size.y * 0.5f, 0.0f};
    viewBounds = {transform().position(), halfViewSizeCache};
}

// Takes a drag in pixels and replaces the pending move. With 15 units shown across 1500 pixels, a
// drag of 100 to the right moves the camera 1 unit left. An axis that pushes against a flagged
// side is dropped and the other one halved; when both push out, nothing moves.
void CameraController::Move(Vector2 delta) {
    if (delta.x * delta.x + delta.y * delta.y < 1e-10f) return;
    const Vector2 view = GetCameraViewWidthAndHeight(0.0f);
    const Vector2 screen = ScreenSize();
    const float a = view.x * delta.x / screen.x;
    const float b = view.y * delta.y / screen.y;
    float x = -a, y = -b;
    bool xDropped = false;
    if ((x > 0.0f && isOutOfRightBoundary) || (x < 0.0f && isOutOfLeftBoundary)) {
        x = 0.0f;
        y = -b / 2.0f;
        xDropped = true;
    }
    if ((y > 0.0f && isOutOfTopBoundary) || (y < 0.0f && isOutOfBottomBoundary)) {
        y = 0.0f;
        x = xDropped ? 0.0f : -a / 2.0f;
    }
    moveDeltaVector.x = x;
    moveDeltaVector.y = y;
}

// With a positive zoom speed, a positive pinch zooms in. Returns true once the change is queued,
// even if the clamp leaves it at zero. Zooming out is refused when two opposite sides are already
// out, as a wider view cannot fit.
bool CameraController::Zoom(float deltaPintch, Vector2 focusPoint) {
    if (deltaPintch == 0.0f || !std::isfinite(deltaPintch)) return false;
    const bool zoomOut = deltaPintch < 0.0f;
    if (zoomOut && ((isOutOfTopBoundary && isOutOfBottomBoundary) || (isOutOfLeftBoundary && isOutOfRightBoundary))) return false;
    if (focusPoint.x == 0.0f && focusPoint.y == 0.0f) focusPoint = screenCenterPoint;
    zoomFocusScreenPosition = focusPoint;
    const float size = GetCurrentOrthographicSize();
    float change = -orthoZoomSpeed * deltaPintch;
    change = std::clamp(size + change, minCameraSize, maxCameraSize) - size;
    increaseOthorgraphicSize = change;
    if (zoomOut && IsOutOfBoundary()) {
        const auto* cam = camera();
        const float aspect = cam ? cam->aspect() : 1.0f;
        // Zooming out pushes a side edge outward by the change times the aspect, and the top and
        // bottom by the change itself. Shifting by 1.1 times that moves a flagged edge slightly
        // inward instead.
        if (isOutOfLeftBoundary) moveDeltaVector.x += 1.1f * change * aspect;
        if (isOutOfRightBoundary) moveDeltaVector.x -= 1.1f * change * aspect;
        if (isOutOfBottomBoundary) moveDeltaVector.y += 1.1f * change;
        if (isOutOfTopBoundary) moveDeltaVector.y -= 1.1f * change;
    }
    return true;
}

// Shifts the camera so that the world point under the focus stays there. When the width goes from
// 20 to 16 with the focus at three quarters of the screen, the shift is 4 * 0.25 = 1 unit to the
// right; at the centre it is zero.
void CameraController::ZoomFocusOnScreenPoint(Vector2 focus, float increaseSize) {
    if (increaseSize == 0.0f) return;
    const Vector2 before = GetCameraViewWidthAndHeight(0.0f);
    const Vector2 after = GetCameraViewWidthAndHeight(increaseSize);
    const Vector2 screen = ScreenSize();
    moveDeltaVector.x += (before.x - after.x) * (focus.x / screen.x - 0.5f);
    moveDeltaVector.y += (before.y - after.y) * (focus.y / screen.y - 0.5f);
}

void CameraController::LookAt(Vector3 pos, bool interpolate) {
    UpdateViewBounds();
    const Vector3 here = transform().position();
    float x = pos.x - here.x, y = pos.y - here.y;
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const Vector3 view0 = viewBounds.min(), view1 = viewBounds.max();
    const Vector3 bg0 = backgroudBounds.min(), bg1 = backgroudBounds.max();
    // Toward the point only as far as the background allows; a side already out comes back in.
    if (x < 0.0f) {
        // With the view's left edge at -7 and the background's at -10, lo is -3, so a wish of -5
        // becomes -3. If the view's edge is already at -11, lo is 1 and the camera comes back by
        // 1.
        const float lo = bg0.x - view0.x;
        x = x < lo ? lo : x;
        x = std::min(x, lo > 0.0f ? lo : 0.0f);
    } else if (x > 0.0f) {
        x = std::min(x, bg1.x - view1.x);
    }
    if (y < 0.0f) {
        const float lo = bg0.y - view0.y;
        y = y < lo ? lo : y;
        y = std::min(y, lo > 0.0f ? lo : 0.0f);
    } else if (y > 0.0f) {
        y = std::min(y, bg1.y - view1.y);
    }
    if (interpolate) {
        const float t = platform::Clamp01(10.0f * time().deltaTime());
        x *= t;
        y *= t;
    }
    moveDeltaVector.x = x;
    moveDeltaVector.y = y;
}

void CameraController::ZoomAndLook(bool isZoomIn, float to, Vector3 lookAtPosition) {
    if (orthoZoomSpeed == 0.0f) return;
    // Works out the pinch that gives the wanted size: from 5 to 3 at a speed of 0.5, t is -4, and
    // Zoom(4) changes the size by -2.
    const float t = (to - GetCurrentOrthographicSize()) / orthoZoomSpeed;
    if ((isZoomIn && t > 0.0f) || (!isZoomIn && t < 0.0f)) return;
    // A zero focus stands for the screen centre. Zoom goes first because LookAt replaces the
    // pending move that Zoom may have added to; a zero position means there is nothing to look at.
    Zoom(-t, {0.0f, 0.0f});
    if (!(lookAtPosition == Vector3{})) LookAt(lookAtPosition, false);
}

bool CameraController::IsOutOfBoundary() const {
    return isOutOfLeftBoundary || isOutOfRightBoundary || isOutOfTopBoundary || isOutOfBottomBoundary;
}

// Works from the committed values, not the camera's present ones, so calling it with both changes
// cleared puts the camera back.
void CameraController::UpdateCamera() {
    ZoomFocusOnScreenPoint(zoomFocusScreenPosition, increaseOthorgraphicSize);
    if (auto* cam = camera()) cam->SetOrthographicSize(cameraCurrentOrthographicSize + increaseOthorgraphicSize);
    const Vector3 target = cameraCurrentPosition + Vector3{moveDeltaVector.x, moveDeltaVector.y, 0.0f};
    transform().SetPosition(target);
    UpdateViewBounds();
}

// A view larger than the background can set both flags of an axis; touching an edge exactly sets
// none.
void CameraController::CheckBoundary() {
    viewBounds.center = transform().position();
    const Vector3 view0 = viewBounds.min(), view1 = viewBounds.max();
    const Vector3 bg0 = backgroudBounds.min(), bg1 = backgroudBounds.max();
    isOutOfLeftBoundary = view0.x < bg0.x;
    isOutOfBottomBoundary = view0.y < bg0.y;
    isOutOfRightBoundary = view1.x > bg1.x;
    isOutOfTopBoundary = view1.y > bg1.y;
}

void CameraController::LateUpdate() {
    const float dt = time().unscaledDeltaTime();
    if (!isDragging && !IsZero(velocity)) {
        // Stops the glide toward a side that the last try found closed; it would otherwise be
        // tried and undone again.
        if ((velocity.x < 0.0f && isOutOfLeftBoundary) || (velocity.x > 0.0f && isOutOfRightBoundary)) velocity.x = 0.0f;
        if ((velocity.y > 0.0f && isOutOfTopBoundary) || (velocity.y < 0.0f && isOutOfBottomBoundary)) velocity.y = 0.0f;
        const float keep = std::pow(inertiaDecelerationRate, dt);
        for (float* v : {&velocity.x, &velocity.y}) {
            *v *= keep;
            if (std::fabs(*v) < 1.0f) *v = 0.0f;
        }
        moveDeltaVector.x += velocity.x * dt;
        moveDeltaVector.y += velocity.y * dt;
    }
    if (!IsZero(moveDeltaVector) || increaseOthorgraphicSize != 0.0f) {
        UpdateCamera();
        CheckBoundary();
        if (!IsOutOfBoundary()) {
            cameraCurrentPosition = cameraCurrentPosition + Vector3{moveDeltaVector.x, moveDeltaVector.y, 0.0f};
            cameraCurrentOrthographicSize += increaseOthorgraphicSize;
            // Cleared before the callback, so a Move or Zoom made inside it is kept for the next
            // LateUpdate.
            moveDeltaVector = {};
            increaseOthorgraphicSize = 0.0f;
            if (onCameraChanged) {
                // Called through a copy, since the callback may set another one and so destroy the
                // function that is running.
                const auto changed = onCameraChanged;
                changed();
            }
        } else {
            moveDeltaVector = {};
            increaseOthorgraphicSize = 0.0f;
            UpdateCamera();
        }
    }
    const Vector3 now = transform().position();
    if (isDragging && dt > 0.0f) {
        const Vector3 measured = (now - previousFramePosition) * (1.0f / dt);
        const float t = platform::Clamp01(10.0f * dt);
        velocity.x += (measured.x - velocity.x) * t;
        velocity.y += (measured.y - velocity.y) * t;
    }
    previousFramePosition = now;
}

void CameraController::ResumeCamera() {
    if (auto* cam = camera()) cam->SetCullingMask(defaultCameraCullingMask);
}

void CameraController::SuspendCamera() {
    if (auto* cam = camera()) cam->SetCullingMask(suspendCameraCullingMask);
}

void CameraController::StartShake(std::function<void()> complete) {
    StartRoutine(Shake(std::move(complete)));
}

// Looks at a random point around the start in each frame and divides the strength by 1.05, so a
// strength of 1 takes 62 frames to fall below 0.05. The moves go through LookAt and LateUpdate and
// so respect the background.
platform::Routine CameraController::Shake(std::function<void()> complete) {
    float strength = shakeValue;
    const Vector3 origin = transform().position();
    while (strength > 0.05f) {
        auto& random = engine().random();
        const Vector3 target{origin.x + random.Range(-strength / 2.0f, strength / 2.0f),
                             origin.y + random.Range(-strength / 2.0f, strength / 2.0f), origin.z};
        LookAt(target, false);
        co_await platform::NextFrame{};
        strength /= 1.05f;
    }
    // Back where the shake began, also as the committed position the next change starts from.
    transform().SetPosition(origin);
    cameraCurrentPosition = origin;
    moveDeltaVector = {};
    UpdateViewBounds();
    if (complete) complete();
}

// Lets go of the callback, and with it a script function it may hold, as soon as the component is
// destroyed.
void CameraController::OnDestroy() {
    onCameraChanged = nullptr;
}

void CameraController::DrawBounds(const platform::Bounds& bounds, Vector3 offsetDistance, platform::Color color) {
    auto* lines = GetComponent<DebugLines>();
    if (!lines) {
        lines = gameObject()->AddComponent<DebugLines>();
        lines->SetSortingOrder(std::numeric_limits<int16_t>::max());  // the last of its layer: over the town
    }
    const auto* cam = camera();
    // A size of 5 on 1000 pixels gives 0.01, so lines two pixels wide measure 0.02 units at the
    // current zoom.
    const float unitsPerPixel =
        cam && cam->pixelHeight() > 0 ? 2.0f * cam->orthographicSize() / static_cast<float>(cam->pixelHeight()) : 0.02f;
    const Vector3 lo = bounds.min() + offsetDistance;
    const Vector3 hi = bounds.max() + offsetDistance;
    const Vector2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (int i = 0; i < 4; ++i) lines->Add(corners[i], corners[(i + 1) % 4], color, 2.0f * unitsPerPixel);
}
