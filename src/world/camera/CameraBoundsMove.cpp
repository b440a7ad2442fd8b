/*
 * Turns pointer drags into camera moves that stretch past a safe area and stop at a maximum area.
 * Update feeds the pointer to the drag handlers, which move the camera through SetPosition;
 * LateUpdate measures the speed during a drag and afterwards uses it to glide, or springs the view
 * back into the safe area. The bounds arithmetic starts from cameraViewBounds, whose centre has to
 * match the transform, so moves go through SetPosition and a new camera size needs
 * UpdateViewBounds. LookAt, LookAtPosition and MoveTo obey only the maximum area.
 */
#include "world/camera/CameraBoundsMove.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/input/Input.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/components/Camera.h"
#include "platform/tween/EngineTweens.h"
#include "platform/ui/events/EventSystem.h"
#include "world/SceneLinks.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

using platform::Bounds;
using platform::Vector2;
using platform::Vector3;

float SquaredDistance(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

Bounds BoxOf(const platform::GameObject& from, const std::string& link) {
    const auto* object = world::ResolveLink(from, link);
    const auto* box = object ? object->GetComponent<platform::BoxCollider2D>() : nullptr;
    return box ? box->bounds() : Bounds{};
}

}  // namespace

platform::Camera* CameraBoundsMove::AttachCamera() {
    if (!attachCamera) attachCamera = GetComponent<platform::Camera>();
    return attachCamera.Get();
}

uint64_t CameraBoundsMove::AddMoveListener(MoveListener listener) {
    // Ids start at 1 and are not reused, so removing an old id cannot take out a later listener.
    const uint64_t id = nextListenerId++;
    onMove.emplace_back(id, std::move(listener));
    return id;
}

void CameraBoundsMove::RemoveMoveListener(uint64_t id) {
    std::erase_if(onMove, [id](const auto& entry) { return entry.first == id; });
}

void CameraBoundsMove::ReadFields(const nlohmann::json& fields) {
    moveSafeAreaCollider = world::ReadLink(fields, "moveSafeAreaCollider", moveSafeAreaCollider);
    moveMaxAreaCollider = world::ReadLink(fields, "moveMaxAreaCollider", moveMaxAreaCollider);
    isActive = fields.value("isActive", isActive);
    isHorizontal = fields.value("isHorizontal", isHorizontal);
    isVertical = fields.value("isVertical", isVertical);
    elasticity = fields.value("elasticity", elasticity);
    decelerationRate = fields.value("decelerationRate", decelerationRate);
}

void CameraBoundsMove::Start() {
    platform::Camera* camera = AttachCamera();
    if (camera && !camera->orthographic()) engine().log().Warning("only support the orthographic camera");
    UpdateViewBounds();
    // An empty link leaves the area as SetAreas gave it.
    if (!moveSafeAreaCollider.empty()) moveSafeAreaBounds = BoxOf(*gameObject(), moveSafeAreaCollider);
    if (!moveMaxAreaCollider.empty()) moveMaxAreaBounds = BoxOf(*gameObject(), moveMaxAreaCollider);
    // An orthographic size is half the view's height: size 5 on 1000 pixels gives 0.01 units per
    // pixel.
    if (camera && camera->pixelHeight() > 0) cameraUnitsPerPixel = 2.0f * camera->orthographicSize() / camera->pixelHeight();
    prevPosition = transform().position();
}

void CameraBoundsMove::UpdateViewBounds() {
    platform::Camera* camera = AttachCamera();
    const float size = camera ? camera->orthographicSize() : 0.0f;
    const float aspect = camera ? camera->aspect() : 1.0f;
    cameraViewBounds = {transform().position(), {aspect * size, size, 0.0f}};
}

float CameraBoundsMove::DragThreshold() const {
    const auto* events = platform::EventSystem::current();
    return static_cast<float>(events ? events->pixelDragThreshold() : 10);
}

void CameraBoundsMove::Update() {
    if (!isActive) return;
    const platform::Input* input = platform::Input::Of(engine());
    if (!input) return;
    // With fingers on the screen (the mouse stands in for one where touch is simulated) only a
    // single finger drags; a second one stops the drag's steps until it lifts.
    if (input->touchCount() > 0) {
        if (input->touchCount() != 1) return;
        const platform::Touch& touch = input->getTouch(0);
        switch (touch.phase) {
            case platform::TouchPhase::Began: OnDragBegin(touch.position); break;
            case platform::TouchPhase::Moved: OnDraging(touch.position); break;
            case platform::TouchPhase::Ended:
            case platform::TouchPhase::Canceled: OnDragEnd(); break;
            case platform::TouchPhase::Stationary: break;
        }
        // Ends here so that a simulated touch is not handled a second time as the mouse.
        return;
    }
    using platform::MouseButton;
    if (input->getMouseButtonDown(MouseButton::Left)) OnDragBegin(input->mousePosition());
    else if (input->getMouseButtonUp(MouseButton::Left)) OnDragEnd();
    else if (input->getMouseButton(MouseButton::Left)) OnDraging(input->mousePosition());
}

void CameraBoundsMove::OnDragBegin(Vector2 pointer) {
    prevDragPosition = pointer;
    isDragging = true;
}

void CameraBoundsMove::OnDraging(Vector2 pointer) {
    isDragging = true;
    // The distance is counted from the last applied step, so small movements add up: with a
    // threshold of 10, a first move of 6 pixels does nothing and a second one moves the camera by
    // all 12.
    if ((pointer - prevDragPosition).Length() < DragThreshold()) return;
    const Vector3 position = transform().position();
    // The direction is -1, so a pointer going 100 pixels right at 0.01 units per pixel takes the
    // camera 1 unit left.
    const Vector2 step = (pointer - prevDragPosition) * (cameraUnitsPerPixel * cameraMoveDirection);
    Vector3 target{position.x + step.x, position.y + step.y, position.z};
    const Vector3 offset = CalculateBoundsOffset(cameraViewBounds, moveSafeAreaBounds, target - position);
    const Vector3 viewSize = cameraViewBounds.size();
    // Puts the view on the safe edge, then gives back a damped share of the overrun. With a view
    // 10 wide and a target 10 past the edge, the camera ends about 3.55 past it.
    if (offset.x != 0.0f) {
        target.x += offset.x;
        target.x -= RubberDelta(offset.x, viewSize.x);
    }
    if (offset.y != 0.0f) {
        target.y += offset.y;
        target.y -= RubberDelta(offset.y, viewSize.y);
    }
    // The maximum area is applied last, since the rubber stretch could otherwise carry the view
    // beyond it.
    target = target + CalculateBoundsOffset(cameraViewBounds, moveMaxAreaBounds, target - position);
    SetPosition(target);
    prevDragPosition = pointer;
}

void CameraBoundsMove::OnDragEnd() {
    isDragging = false;
    prevDragPosition = {};
}

// The stretch grows ever more slowly and stays below the view's size, however far the pull.
float CameraBoundsMove::RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0.0f) return 0.0f;
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    return sign * viewSize * (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f));
}

// Answers the shift that brings the moved view back inside the area, with zero on a locked axis.
// For an area from 0 to 10 and a view from 0 to 4 moved by -3, x is 3. When the view is larger
// than the area and both sides are out, the left and the top edge win because they are tested
// first.
Vector3 CameraBoundsMove::CalculateBoundsOffset(const Bounds& view, const Bounds& area, Vector3 delta) const {
    Vector3 offset;
    const Vector3 view0 = view.min(), view1 = view.max(), area0 = area.min(), area1 = area.max();
    if (isHorizontal) {
        const float left = area0.x - (view0.x + delta.x);
        const float right = area1.x - (view1.x + delta.x);
        if (left > 0.001f) offset.x = left;
        else if (right < -0.001f) offset.x = right;
    }
    if (isVertical) {
        const float top = area1.y - (view1.y + delta.y);
        const float bottom = area0.y - (view0.y + delta.y);
        if (top < -0.001f) offset.y = top;
        else if (bottom > 0.001f) offset.y = bottom;
    }
    return offset;
}

Vector3 CameraBoundsMove::CalculateSafeOffset(Vector3 delta) const {
    return CalculateBoundsOffset(cameraViewBounds, moveSafeAreaBounds, delta);
}

Vector3 CameraBoundsMove::CalculateMaxOffset(Vector3 delta) const {
    return CalculateBoundsOffset(cameraViewBounds, moveMaxAreaBounds, delta);
}

void CameraBoundsMove::SetPosition(Vector3 p) {
    const Vector3 current = transform().position();
    if (!isHorizontal) p.x = current.x;
    if (!isVertical) p.y = current.y;
    // A non-finite target is dropped before it reaches the transform, where later moves would
    // build on it.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
    const float squared = SquaredDistance(p, current);
    if (squared < 1e-10f) return;
    // Listeners run before the transform changes, so they still see the old position.
    if (squared > 0.1f * 0.1f) {
        const auto listeners = onMove;  // a listener may remove itself
        for (const auto& [id, listener] : listeners)
            if (listener) listener();
    }
    transform().SetPosition(p);
    cameraViewBounds.center = p;
}

void CameraBoundsMove::LookAt(platform::GameObject* target) {
    if (target) LookAtPosition(target->transform().position());
}

void CameraBoundsMove::LookAtPosition(Vector3 position) {
    const Vector3 current = transform().position();
    Vector3 target{position.x, position.y, current.z};
    target = target + CalculateMaxOffset(target - current);
    SetPosition(target);
}

void CameraBoundsMove::MoveTo(platform::GameObject* target, float duration) {
    if (!target) return;
    const Vector3 current = transform().position();
    Vector3 end{target->transform().position().x, target->transform().position().y, current.z};
    // The end is clamped first so that the tween's whole duration covers ground the camera can
    // reach. Its steps pass through LookAtPosition, which clamps again, and may raise OnMove.
    end = end + CalculateMaxOffset(end - current);
    platform::ObjectRef<CameraBoundsMove> self(this);
    auto& tweens = platform::tweenManagerOf(engine());
    tweens.to<Vector3>([self] { return self ? self->transform().position() : Vector3{}; },
                       [self](const Vector3& p) {
                           if (auto* move = self.Get()) move->LookAtPosition(p);
                       },
                       end, duration)
        ->setTarget(this, platform::aliveWhile(*this));
}

void CameraBoundsMove::LateUpdate() {
    if (!isActive) return;
    const float dt = time().unscaledDeltaTime();
    Vector3 position = transform().position();
    const Vector3 offset = CalculateBoundsOffset(cameraViewBounds, moveSafeAreaBounds, {});
    if (!isDragging && (velocity.x != 0.0f || velocity.y != 0.0f || offset.x != 0.0f || offset.y != 0.0f)) {
        Vector3 next = position;
        float* coordinates[2] = {&next.x, &next.y};
        float* velocities[2] = {&velocity.x, &velocity.y};
        const float offsets[2] = {offset.x, offset.y};
        for (int axis = 0; axis < 2; ++axis) {
            float& v = *velocities[axis];
            float& c = *coordinates[axis];
            if (offsets[axis] != 0.0f) {
                // SmoothDamp also updates v, so the spring-back takes up the speed left from the
                // drag; elasticity is its smoothing time.
                c = platform::SmoothDamp(c, c + offsets[axis], v, elasticity, std::numeric_limits<float>::infinity(), dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
            } else {
                // Raised to dt, the decay does not depend on the frame rate: at 0.135, a speed of
                // 10 falls to 1.35 after one second.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                c += v * dt;
            }
        }
        if (!(next == position)) {
            next = next + CalculateBoundsOffset(cameraViewBounds, moveMaxAreaBounds, next - position);
            SetPosition(next);
        }
    }
    position = transform().position();
    if (isDragging && dt > 0.0f) {
        // Blends toward the measured speed, by 0.2 for a frame of 0.02 seconds. Holding the
        // pointer still pulls the speed toward zero, so a release after a pause glides little or
        // not at all.
        const float t = platform::Clamp01(10.0f * dt);
        velocity.x += ((position.x - prevPosition.x) / dt - velocity.x) * t;
        velocity.y += ((position.y - prevPosition.y) / dt - velocity.y) * t;
    }
    if (SquaredDistance(position, prevPosition) >= 1e-10f) prevPosition = position;
}
