#pragma once
// The controller of one layer camera of the tower map. The Scroll camera (the foreground) takes
// the finger's vertical drag, holds the view between its soft bounds with a rubber band, springs
// back to them after release, coasts with inertia and never crosses its hard bounds. Follow
// cameras move by their own factor of the camera they follow, which gives the layers their
// parallax. Every camera reports the vertical movement of each frame in which it moved.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "world/map/BoxBounds.h"
#include "world/map/MapEvent.h"

namespace platform {
class Camera;
}

namespace InfinityLevel {

enum class RenderLayerType : int32_t { Backgroud = 0, Middlegroud = 1, Foregroud = 2 };

class RenderCamera : public platform::Component {
public:
    enum class MovementType : int32_t { Scroll = 0, Follow = 1 };
    using OnCameraMoveCallback = MapEvent<float>;

    platform::ObjectRef<BoxBounds> BottomLimitBound;
    platform::ObjectRef<BoxBounds> MaxBottomLimitBound;
    platform::ObjectRef<BoxBounds> TopLimitBound;     // null: no top limit
    platform::ObjectRef<BoxBounds> MaxTopLimitBound;  // null: no top limit
    float CameraFixedWidth = 9.6f;
    float Speed = 1.0f;
    RenderLayerType layerType = RenderLayerType::Foregroud;
    platform::ObjectRef<platform::Camera> viewCamera;
    MovementType movementType = MovementType::Scroll;
    platform::ObjectRef<RenderCamera> followRenderCamera;
    platform::Vector3 velocity;
    platform::Vector3 prevPosition;
    bool isElastic = true;
    float elasticity = 0.1f;
    bool isInertia = true;
    float inertiaDecelerationRate = 0.1f;
    bool isDragging = false;
    platform::Vector3 verticalMovement;
    platform::Vector2 halfViewSize;
    float cameraUnitsPerPixel = 1.0f;
    OnCameraMoveCallback OnCameraMoving;
    platform::Vector3 offset;

    void OnDrag(float yAxisMovement);
    void EndDrag() { isDragging = false; }
    void OnFollow(float delta);
    platform::Vector3 CalculateLimitOffset(platform::Vector3 delta, const BoxBounds* bottomLimitBox,
                                           const BoxBounds* topLimitBox) const;
    void SetTargetPosition(platform::Vector3 position);
    static float RubberDelta(float overStretching, float viewSize);
    float ViewSizeMinY() const;
    float ViewSizeMaxY() const;
    bool IsReachBottomBound() const;
    bool IsReachTopBound() const;
    // Raises OnCameraMoving when the camera moved since the last report (after every frame's
    // updates, and at once after a jump).
    void ReportMove();

    // Fields: the four bounds and "followRenderCamera" as paths below the map's root,
    // "CameraFixedWidth", "Speed", "layerType" and "movementType" (their integer values),
    // "isElastic", "elasticity", "isInertia", "inertiaDecelerationRate".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ResolvePaths();
    void Subscribe();
    void Unsubscribe();
    // The elastic return or the inertia of one frame after release.
    void Coast(platform::Vector3 softOffset, float dt);

    std::string bottomPath_, maxBottomPath_, topPath_, maxTopPath_, followPath_;
    platform::ObjectRef<RenderCamera> followed_;  // the camera whose event holds our handler
    int32_t followId_ = 0;
};

}  // namespace InfinityLevel
