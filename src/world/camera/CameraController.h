#pragma once
// The town camera: one-finger drags move it and pinches zoom it (both fed by the town scene),
// it keeps its view inside the town's background box, glides on after a drag, shakes on
// request, and hides the building indicators while the town is suspended. A change that would
// take the view out of the background is undone in the same frame; the sides found out of
// bounds steer the next moves back in.

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/physics2d/Bounds.h"
#include "platform/render/Geometry.h"
#include "platform/routine/Routine.h"
#include "ui/adapters/ScreenAdapterCamera.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class BoxCollider2D;
class Camera;
}  // namespace platform

class CameraController final : public platform::Component {
public:
    static constexpr const char* kIndicatorLayerName = "town_indicator";
    static constexpr int32_t kIndicatorLayer = 9;

    float MaxCameraSize() const { return maxCameraSize; }
    float MinCameraSize() const { return minCameraSize; }
    float DefaultCameraSize() const { return defaultCameraSize; }
    const platform::Bounds& ViewBounds() const { return viewBounds; }
    const platform::Bounds& BackgroundBounds() const { return backgroudBounds; }
    platform::Camera* camera() const;

    platform::Vector3 GetPosition() const;
    float GetCurrentOrthographicSize() const;

    void Move(platform::Vector2 delta);
    bool Zoom(float deltaPintch, platform::Vector2 focusPoint);
    void LookAt(platform::Vector3 pos, bool interpolate);
    void ZoomAndLook(bool isZoomIn, float to, platform::Vector3 lookAtPosition);
    void ZoomFocusOnScreenPoint(platform::Vector2 focusPoint, float increaseSize);
    bool IsOutOfBoundary() const;
    void SetDragging(bool dragging) { isDragging = dragging; }
    void SetCameraChangedCallback(std::function<void()> callback) { onCameraChanged = std::move(callback); }
    void ResumeCamera();
    void SuspendCamera();
    void StartShake(std::function<void()> complete);
    // Debug aid: the four edges of the box, shifted by the offset, as lines of the colour in this
    // frame's picture (two pixels wide).
    void DrawBounds(const platform::Bounds& bounds, platform::Vector3 offsetDistance, platform::Color color);

    // The screen adapter fitted the camera to the screen.
    void OnCameraAdaptComplete(float adaptedSize);
    // The view's width and height at the current size plus increaseSize; (0, 0) for a camera
    // that is not orthographic.
    platform::Vector2 GetCameraViewWidthAndHeight(float increaseSize);
    // The background box, for scenes that set it from code.
    void SetBackgroundBounds(const platform::Bounds& bounds) { backgroudBounds = bounds; }
    platform::Vector3 GlideVelocity() const { return velocity; }
    void SetGlideVelocity(platform::Vector3 v) { velocity = v; }

    // Fields: "defaultCameraSize", "shakeValue", "orthoZoomSpeed", "inertiaDecelerationRate",
    // "minCameraSize", "maxCameraSize", "backgroudCollider" (a link to an object with a box).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // The screen adapter's call once it has fitted the camera (the same object each time).
    ScreenAdapterCamera::CameraSizeAdaptCompleteDelegate AdaptListener();
    void UpdateViewBounds();
    void UpdateCamera();
    void CheckBoundary();
    platform::Vector2 ScreenSize() const;
    platform::Routine Shake(std::function<void()> complete);

    float minCameraSize = 9.6f;
    float maxCameraSize = 19.2f;
    float defaultCameraSize = 19.2f;
    float shakeValue = 1.0f;
    bool isOrthoGraphic = true;
    float orthoZoomSpeed = 1.0f;
    platform::Vector3 velocity;
    float inertiaDecelerationRate = 0.1f;
    platform::ObjectRef<platform::Camera> townCamera;
    platform::Vector3 cameraCurrentPosition;
    float cameraCurrentOrthographicSize = 0.0f;
    platform::Vector3 moveDeltaVector;
    float increaseOthorgraphicSize = 0.0f;
    platform::Vector2 zoomFocusScreenPosition;
    platform::Vector2 screenCenterPoint;
    bool isDragging = false;
    bool isOutOfLeftBoundary = false;
    bool isOutOfRightBoundary = false;
    bool isOutOfTopBoundary = false;
    bool isOutOfBottomBoundary = false;
    std::string backgroudCollider;
    platform::Bounds viewBounds;
    platform::Bounds backgroudBounds;
    std::function<void()> onCameraChanged;
    int32_t defaultCameraCullingMask = -1;
    int32_t suspendCameraCullingMask = -1;
    platform::Vector2 viewSizeCache;
    platform::Vector3 halfViewSizeCache;
    platform::Vector3 previousFramePosition;
};
