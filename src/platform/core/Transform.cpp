/*
 * Keeps each object's local placement and works out its world placement on demand. Setters store a
 * new value, mark the object and its subtree stale and tell the scene; the world getters go
 * through world(), which rebuilds stale caches from the nearest clean ancestor down. World setters
 * convert their argument into the parent's space and end in the local setters, so that a change is
 * marked and reported in one place.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <numbers>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {

namespace {
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
}

// The columns are the turned and scaled axes: 90 degrees with scale (2, 3) gives a = 0, b = 2, c =
// -3, d = 0 up to rounding, so the point (1, 0) lands on (0, 2) before the shift.
Affine2D Affine2D::Compose(Vector3 position, float rotationDegrees, Vector3 scale) {
    const float radians = rotationDegrees * kDegreesToRadians;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    Affine2D m;
    m.a = cs * scale.x;
    m.b = sn * scale.x;
    m.c = -sn * scale.y;
    m.d = cs * scale.y;
    m.tx = position.x;
    m.ty = position.y;
    m.tz = position.z;
    return m;
}

Affine2D Affine2D::operator*(const Affine2D& in) const {
    Affine2D m;
    m.a = a * in.a + c * in.b;
    m.b = b * in.a + d * in.b;
    m.c = a * in.c + c * in.d;
    m.d = b * in.c + d * in.d;
    m.tx = a * in.tx + c * in.ty + tx;
    m.ty = b * in.tx + d * in.ty + ty;
    m.tz = in.tz + tz;
    return m;
}

Affine2D Affine2D::Inverse() const {
    const float det = a * d - b * c;
    Affine2D m;
    if (det == 0.0f) {  // a zero scale collapses the plane; map everything onto the origin
        m.a = m.d = 0.0f;
        m.tx = m.ty = 0.0f;
        m.tz = -tz;
        return m;
    }
    const float inv = 1.0f / det;
    m.a = d * inv;
    m.b = -b * inv;
    m.c = -c * inv;
    m.d = a * inv;
    // The shift has to pass through the inverted turn and scale: with scale 2 and tx 10, a becomes
    // 0.5 and tx -5, so 10 maps back to 0.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    m.tz = -tz;
    return m;
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::ForeshortenedScale() const {
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    if (tiltX_ == 0.0f && tiltY_ == 0.0f) return localScale_;
    // Turning about y narrows x and turning about x narrows y: a y tilt of 60 degrees halves the
    // width, and one of 180 mirrors it.
    return {localScale_.x * std::cos(tiltY_ * kRadians), localScale_.y * std::cos(tiltX_ * kRadians), localScale_.z};
}

void Transform::SetLocalPosition(Vector3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    LocalChanged(true);
}

void Transform::SetLocalRotation(float degrees) {
    if (degrees == localRotation_) return;
    localRotation_ = degrees;
    LocalChanged(false);
}

void Transform::SetLocalScale(Vector3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    LocalChanged(false);
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    if (degrees == localEulerAngles()) return;
    tiltX_ = degrees.x;
    tiltY_ = degrees.y;
    localRotation_ = degrees.z;
    LocalChanged(false);
}

void Transform::LocalChanged(bool moved) {
    MarkWorldChanged();
    SceneChanges& changes = owner_.engine().scenes().changes();
    if (moved)
        changes.PlacementChanged();
    else
        changes.TurnedOrScaled();
}

void Transform::MarkWorldChanged() {
    // A stale object already has a stale subtree, because world() cleans ancestors first, so the
    // walk can stop here.
    if (worldChanged_) return;
    std::vector<Transform*> pending{this};
    while (!pending.empty()) {
        Transform* next = pending.back();
        pending.pop_back();
        next->worldChanged_ = true;
        const GameObject& owner = next->owner_;
        for (std::size_t i = 0; i < owner.childCount(); ++i) {
            Transform& child = owner.GetChild(i)->transform();
            if (!child.worldChanged_) pending.push_back(&child);
        }
    }
}

const Transform::World& Transform::world() const {
    if (!worldChanged_) return world_;
    const Vector3 scale = ForeshortenedScale();
    const Affine2D local = Affine2D::Compose(localPosition_, localRotation_, scale);
    if (const Transform* p = parent()) {
        const World& above = p->world();
        // Rotations add and scales multiply down the tree, apart from the matrix, which alone
        // carries shear.
        world_ = {above.matrix * local, above.rotation + localRotation_,
                  {above.scale.x * scale.x, above.scale.y * scale.y, above.scale.z * scale.z}};
    } else {
        world_ = {local, localRotation_, scale};
    }
    worldChanged_ = false;
    return world_;
}

void Transform::Rotate(Vector3 degrees, bool relativeToSelf) {
    const Quaternion turn = Quaternion::Euler(degrees);
    const Quaternion now = localRotationQuaternion();
    SetLocalRotationQuaternion(relativeToSelf ? now * turn : turn * now);
}

Vector3 Transform::position() const {
    const Affine2D& m = world().matrix;
    return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    // A parent whose x or y scale is zero has no inverse; the local x and y then become 0.
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

float Transform::rotation() const { return world().rotation; }

void Transform::SetRotation(float worldDegrees) {
    const Transform* p = parent();
    SetLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

Vector3 Transform::lossyScale() const { return world().scale; }

namespace {

// The world rotation whose up direction is the direction; none for a zero direction.
bool UpRotation(Vector3 direction, float& degrees) {
    if (direction.x == 0.0f && direction.y == 0.0f) return false;
    // atan2 measures from the x axis while up is the y axis, hence the 90 degrees: (0, 1) gives 0
    // and (1, 0) gives -90.
    degrees = std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float> - 90.0f;
    return true;
}

}  // namespace

Vector3 Transform::up() const {
    const float radians = rotation() * kDegreesToRadians;
    return {-std::sin(radians), std::cos(radians), 0.0f};
}

void Transform::SetUp(Vector3 direction) {
    if (float degrees = 0.0f; UpRotation(direction, degrees)) SetRotation(degrees);
}

void Transform::RotateUpTowards(Vector3 direction, float maxDegrees) {
    float target = 0.0f;
    if (!UpRotation(direction, target)) return;
    const float current = rotation();
    // Brings the difference into -180 to 180: from 170 to -170 is -340, which becomes 20.
    // maxDegrees must not be negative, since std::clamp needs its bounds in order.
    float delta = std::fmod(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    SetRotation(current + std::clamp(delta, -maxDegrees, maxDegrees));
}

void Transform::Reset() {
    SetLocalPosition({});
    SetLocalEulerAngles({});
    SetLocalScale(Vector3::One());
}

}  // namespace platform
