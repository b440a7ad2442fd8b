/*
 * Moves a map camera vertically and tells others how far it went. A scrolling camera is moved by
 * OnDrag and, once released, by Coast from LateUpdate; both go through SetTargetPosition except
 * for Coast's final landing. A following camera instead moves when the camera it subscribed to
 * raises OnCameraMoving. While scrolling, the soft bounds may be overstretched and the Max bounds
 * may not; both are measured against halfViewSize, which Start has to fill first. Awake has to
 * resolve the paths before OnEnable can subscribe.
 */
#include "world/map/RenderCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/SceneFields.h"
#include "platform/core/Time.h"
#include "platform/render/components/Camera.h"
#include "world/map/MapFields.h"

namespace InfinityLevel {

namespace {

using platform::Vector3;

constexpr float kNoMove = 1e-10f;      // squared lengths below this count as no movement
constexpr float kMinTargetMove = 0.001f;  // squared moves up to this are not applied
constexpr float kDefaultOrthographicSize = 9.6f;

float squaredLength(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// The critically damped step toward a target of the usual game engines (smoothing time,
// no speed limit), keeping the running speed in velocity.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (!(dt > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0.0f) == (output > target)) {  // never overshoot
        output = target;
        velocity = 0.0f;
    }
    return output;
}

template <typename E>
E readEnumField(const nlohmann::json& fields, const std::string& key, E current, int32_t last) {
    const int32_t value = platform::readSceneField<int32_t>(fields, key, static_cast<int32_t>(current));
    return value >= 0 && value <= last ? static_cast<E>(value) : current;
}

}  // namespace

void RenderCamera::ReadFields(const nlohmann::json& fields) {
    bottomPath_ = readPathField(fields, "BottomLimitBound", bottomPath_);
    maxBottomPath_ = readPathField(fields, "MaxBottomLimitBound", maxBottomPath_);
    topPath_ = readPathField(fields, "TopLimitBound", topPath_);
    maxTopPath_ = readPathField(fields, "MaxTopLimitBound", maxTopPath_);
    followPath_ = readPathField(fields, "followRenderCamera", followPath_);
    CameraFixedWidth = platform::readSceneField(fields, "CameraFixedWidth", CameraFixedWidth);
    Speed = platform::readSceneField(fields, "Speed", Speed);
    layerType = readEnumField(fields, "layerType", layerType, 2);
    movementType = readEnumField(fields, "movementType", movementType, 1);
    isElastic = platform::readSceneField(fields, "isElastic", isElastic);
    elasticity = platform::readSceneField(fields, "elasticity", elasticity);
    isInertia = platform::readSceneField(fields, "isInertia", isInertia);
    inertiaDecelerationRate = platform::readSceneField(fields, "inertiaDecelerationRate", inertiaDecelerationRate);
}

void RenderCamera::ResolvePaths() {
    const auto resolve = [this](const std::string& path, auto& ref) {
        using T = std::remove_pointer_t<decltype(ref.Get())>;
        // An empty path has to be skipped, since findMapComponent would take it as the map's root;
        // a reference that is already set is kept.
        if (!path.empty() && !ref) ref = findMapComponent<T>(*gameObject(), path);
    };
    resolve(bottomPath_, BottomLimitBound);
    resolve(maxBottomPath_, MaxBottomLimitBound);
    resolve(topPath_, TopLimitBound);
    resolve(maxTopPath_, MaxTopLimitBound);
    resolve(followPath_, followRenderCamera);
}

void RenderCamera::Awake() { ResolvePaths(); }

void RenderCamera::Start() {
    viewCamera = GetComponent<platform::Camera>();
    // Set before the early returns, so the first ReportMove does not count the distance from a
    // stale position as a move.
    prevPosition = transform().position();
    platform::Camera* camera = viewCamera.Get();
    if (!camera) return;
    const float width = static_cast<float>(camera->pixelWidth());
    const float height = static_cast<float>(camera->pixelHeight());
    if (!(width > 0.0f && height > 0.0f)) return;
    if (CameraFixedWidth > 0.0f) {
        // The orthographic size is half the view's height: a fixed width of 10.8 on 1080 by 1920
        // pixels gives 10.8 * 1.7778 * 0.5 = 9.6, and cameraUnitsPerPixel below then becomes 0.01.
        camera->SetOrthographicSize(CameraFixedWidth * (height / width) * 0.5f);
    } else {
        platform::Camera* main = platform::Camera::main();
        camera->SetOrthographicSize(main ? main->orthographicSize() : kDefaultOrthographicSize);
    }
    const Vector3 corner = camera->ScreenToWorldPoint({width, height, 0.0f});
    const Vector3 origin = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
    halfViewSize = {(corner.x - origin.x) * 0.5f, (corner.y - origin.y) * 0.5f};
    cameraUnitsPerPixel = halfViewSize.y * 2.0f / height;
}

void RenderCamera::OnEnable() { Subscribe(); }

void RenderCamera::OnDisable() { Unsubscribe(); }

void RenderCamera::Subscribe() {
    RenderCamera* followed = followRenderCamera.Get();
    // A camera following itself would feed its own moves back to it. followed_ records the camera
    // actually subscribed to, which stops a second subscription and lets Unsubscribe remove the
    // handler from the right one even if followRenderCamera changes.
    if (movementType != MovementType::Follow || !followed || followed == this || followed_) return;
    followed_ = followed;
    platform::ObjectRef<RenderCamera> self(this);
    followId_ = followed->OnCameraMoving.Add([self](float delta) {
        if (RenderCamera* camera = self.Get()) camera->OnFollow(delta);
    });
}

void RenderCamera::Unsubscribe() {
    if (RenderCamera* followed = followed_.Get()) followed->OnCameraMoving.Remove(followId_);
    followed_.Reset();
    followId_ = 0;
}

// Applied at once and without a check of the bounds: a move of 2 with Speed 0.5 shifts this camera
// by 1.
void RenderCamera::OnFollow(float delta) {
    verticalMovement.y = Speed * delta;
    transform().SetPosition(transform().position() + verticalMovement);
}

Vector3 RenderCamera::CalculateLimitOffset(Vector3 delta, const BoxBounds* bottomLimitBox,
                                           const BoxBounds* topLimitBox) const {
    const float y = transform().position().y + delta.y;
    const float h = halfViewSize.y;
    // Without a bottom box the floor is 0, without a top box there is no ceiling. With h 9.6,
    // floor 0 and y 8 the view's lower edge is at -1.6 and the result is +1.6. The bottom is
    // tested first, so it wins when the view is taller than the space.
    const float lower = bottomLimitBox ? bottomLimitBox->bounds().min().y : 0.0f;
    const float upper = topLimitBox ? topLimitBox->bounds().max().y : std::numeric_limits<float>::infinity();
    if (lower > y - h) return {0.0f, lower - (y - h), 0.0f};
    if (upper < y + h) return {0.0f, upper - (y + h), 0.0f};
    return {};
}

float RenderCamera::RubberDelta(float overStretching, float viewSize) {
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // The result keeps the sign and stays below viewSize however far the stretch: 10 over a view
    // of 5.5 gives (1 - 1/2) * 5.5 = 2.75.
    return sign * (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
}

void RenderCamera::OnDrag(float yAxisMovement) {
    if (movementType != MovementType::Scroll) return;
    isDragging = true;
    verticalMovement = {0.0f, cameraUnitsPerPixel * yAxisMovement * Speed, 0.0f};
    offset = CalculateLimitOffset(verticalMovement, BottomLimitBound.Get(), TopLimitBound.Get());
    Vector3 target = transform().position() + verticalMovement + offset;
    const float viewHeight = 2.0f * halfViewSize.y;
    // Adding offset put the target exactly on the bound; this lets it past by the damped amount.
    // For an offset of 1.6 and a view of 19.2 it ends about 0.84 beyond the bound.
    if (offset.y != 0.0f && isElastic && viewHeight > 0.0f) target.y -= RubberDelta(offset.y, viewHeight);
    SetTargetPosition(target);
}

void RenderCamera::SetTargetPosition(Vector3 target) {
    const Vector3 position = transform().position();
    // The threshold is a squared length, so steps shorter than about 0.032 units are dropped.
    if (!(squaredLength(target - position) > kMinTargetMove)) return;  // NaN targets are not applied either
    const Vector3 hard = CalculateLimitOffset(target - position, MaxBottomLimitBound.Get(), MaxTopLimitBound.Get());
    if (squaredLength(hard) >= kNoMove) target = target + hard;
    transform().SetPosition(target);
}

void RenderCamera::Coast(Vector3 softOffset, float dt) {
    const Vector3 position = transform().position();
    float y = position.y;
    if (softOffset.y != 0.0f && isElastic) {
        y = smoothDamp(y, y + softOffset.y, velocity.y, elasticity, dt);
        if (std::fabs(velocity.y) < 1.0f) velocity.y = 0.0f;
        if (!((y - position.y) * (y - position.y) > kMinTargetMove)) {
            // The return's last steps are too small to be applied: land on the bound, so the view
            // neither rests short of it nor keeps its speed.
            velocity.y = 0.0f;
            transform().SetPosition({position.x, position.y + softOffset.y, position.z});
            return;
        }
    } else if (isInertia) {
        // The rate is what remains of the speed after one second, so the decay does not depend on
        // frame length: rate 0.1 turns 10 into about 3.16 after half a second.
        velocity.y *= std::pow(inertiaDecelerationRate, dt);
        if (std::fabs(velocity.y) < 1.0f) velocity.y = 0.0f;
        y += dt * velocity.y;
    } else {
        velocity.y = 0.0f;
    }
    SetTargetPosition({position.x, y, position.z});
}

void RenderCamera::LateUpdate() {
    const float dt = time().unscaledDeltaTime();
    if (movementType == MovementType::Scroll) {
        const Vector3 softOffset = CalculateLimitOffset({}, BottomLimitBound.Get(), TopLimitBound.Get());
        if (!isDragging && (squaredLength(softOffset) >= kNoMove || squaredLength(velocity) >= kNoMove)) {
            Coast(softOffset, dt);
        } else if (isDragging && isInertia && dt > 0.0f) {
            // Has to run before ReportMove, which overwrites prevPosition. The blend weighs the
            // new measurement by the step's length: 0.016 seconds give it 16 percent, 0.1 or more
            // replace the old speed.
            const Vector3 measured = (transform().position() - prevPosition) * (1.0f / dt);
            velocity = velocity + (measured - velocity) * std::clamp(dt * 10.0f, 0.0f, 1.0f);
        }
    }
    ReportMove();
}

void RenderCamera::ReportMove() {
    const Vector3 position = transform().position();
    if (squaredLength(position - prevPosition) >= kNoMove) {
        const float moved = position.y - prevPosition.y;
        // Stored before raising, so a move of this camera made by a handler is reported in the
        // next frame. Movement on any axis counts, but only the y part is passed.
        prevPosition = position;
        OnCameraMoving.Raise(moved);
    }
}

float RenderCamera::ViewSizeMinY() const { return transform().position().y - halfViewSize.y; }

float RenderCamera::ViewSizeMaxY() const { return transform().position().y + halfViewSize.y; }

bool RenderCamera::IsReachBottomBound() const {
    const BoxBounds* box = BottomLimitBound.Get();
    // Measured at the box's middle, whereas CalculateLimitOffset stops at its lower edge; a view
    // resting on that edge therefore counts as reached. A missing box gives false.
    return box && box->bounds().center.y >= ViewSizeMinY();
}

bool RenderCamera::IsReachTopBound() const {
    const BoxBounds* box = TopLimitBound.Get();
    return box && box->bounds().max().y <= ViewSizeMaxY();
}

}  // namespace InfinityLevel
