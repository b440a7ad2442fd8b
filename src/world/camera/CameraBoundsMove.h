#pragma once
// A drag camera for maps other than the town: while active it reads one finger (or, without
// touches, the left mouse button), moves its orthographic camera so the content follows the
// pointer, lets the view stretch elastically past a safe area but never past a maximum area,
// springs back into the safe area and glides on after a release. Scripts can move it at once or animated and hear its moves.

#include "platform/core/Component.h"
#include "platform/physics2d/Bounds.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Camera;
}  // namespace platform

class CameraBoundsMove final : public platform::Component {
public:
    using MoveListener = std::function<void()>;

    void SetActive(bool active) { isActive = active; }
    bool IsActive() const { return isActive; }
    platform::Camera* AttachCamera();

    // OnMove: raised before a position change of more than 0.1 world units.
    uint64_t AddMoveListener(MoveListener listener);
    void RemoveMoveListener(uint64_t id);

    void LookAt(platform::GameObject* target);
    void LookAtPosition(platform::Vector3 position);
    void MoveTo(platform::GameObject* target, float duration);

    void OnDragBegin(platform::Vector2 pointerPosition);
    void OnDraging(platform::Vector2 pointerPosition);
    void OnDragEnd();
    void SetPosition(platform::Vector3 position);
    void UpdateViewBounds();
    platform::Vector3 CalculateBoundsOffset(const platform::Bounds& viewBounds, const platform::Bounds& areaBounds,
                                            platform::Vector3 delta) const;
    platform::Vector3 CalculateSafeOffset(platform::Vector3 delta) const;
    platform::Vector3 CalculateMaxOffset(platform::Vector3 delta) const;
    static float RubberDelta(float overStretching, float viewSize);

    bool isHorizontal = false;
    bool isVertical = true;
    float elasticity = 0.1f;
    float decelerationRate = 0.135f;
    const platform::Bounds& viewBounds() const { return cameraViewBounds; }
    void SetAreas(const platform::Bounds& safe, const platform::Bounds& max) {
        moveSafeAreaBounds = safe;
        moveMaxAreaBounds = max;
    }
    platform::Vector2 velocityOf() const { return velocity; }

    // Fields: "moveSafeAreaCollider", "moveMaxAreaCollider" (links to objects with a box),
    // "isActive", "isHorizontal", "isVertical", "elasticity", "decelerationRate".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    float DragThreshold() const;

    platform::ObjectRef<platform::Camera> attachCamera;
    platform::Bounds cameraViewBounds;
    platform::Bounds moveSafeAreaBounds;
    platform::Bounds moveMaxAreaBounds;
    float cameraUnitsPerPixel = 0.01f;
    float cameraMoveDirection = -1.0f;
    std::string moveSafeAreaCollider;
    std::string moveMaxAreaCollider;
    bool isActive = false;
    bool isDragging = false;
    platform::Vector2 prevDragPosition;
    platform::Vector2 velocity;
    platform::Vector3 prevPosition;
    std::vector<std::pair<uint64_t, MoveListener>> onMove;
    uint64_t nextListenerId = 1;
};
