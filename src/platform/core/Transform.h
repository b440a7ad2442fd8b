#pragma once
// Position, rotation and scale of a GameObject, local to its parent, with world conversions.
// 2D: rotation is in degrees about z; z of positions is kept for sorting (world z adds up).

#include "platform/core/Quaternion.h"
#include "platform/core/Vector.h"

namespace platform {

class GameObject;

// A 2D affine map: world = (a*x + c*y + tx, b*x + d*y + ty), z added separately.
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;
    float tz = 0.0f;

    static Affine2D Compose(Vector3 position, float rotationDegrees, Vector3 scale);
    Affine2D operator*(const Affine2D& inner) const;  // this after inner
    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Affine2D Inverse() const;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    // Three-dimensional rotation: x and y turn the object about its own axes (drawn as the
    // foreshortening of an orthographic view); z is the plane's rotation above.
    Vector3 localEulerAngles() const { return {tiltX_, tiltY_, localRotation_}; }
    void SetLocalEulerAngles(Vector3 degrees);
    Quaternion localRotationQuaternion() const { return Quaternion::Euler(localEulerAngles()); }
    void SetLocalRotationQuaternion(Quaternion rotation) { SetLocalEulerAngles(rotation.eulerAngles()); }
    // Turns by the euler angles about the object's own axes (relativeToSelf) or the parent's.
    void Rotate(Vector3 degrees, bool relativeToSelf = true);

    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;  // world scale, ignoring shear
    // The object's up direction (its y axis) in world space, of unit length (z 0).
    Vector3 up() const;
    // Turns the object in the plane so that its up direction points along the world direction;
    // a zero direction changes nothing.
    void SetUp(Vector3 direction);
    // Turns the up direction towards the world direction by at most maxDegrees, the short way.
    void RotateUpTowards(Vector3 direction, float maxDegrees);

    const Affine2D& localToWorld() const { return world().matrix; }
    Affine2D worldToLocal() const { return localToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return localToWorld().Apply(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocal().Apply(world); }

    void Reset();  // identity: zero position and rotation, unit scale

    // The world placement of this object and all below it must be worked out again: its own
    // placement or its parent changed. The hierarchy calls it when it moves an object.
    void MarkWorldChanged();

private:
    // The world placement, cached until this object or one above it changes. A changed object
    // marks its whole subtree, so a clean object always has clean ancestors.
    struct World {
        Affine2D matrix;
        float rotation = 0.0f;
        Vector3 scale = Vector3::One();
    };
    const World& world() const;
    // A local setting took a new value: the world placements below are stale, and the scene
    // hears of it (a move, or a turn or scale). Setters that would keep the value call nothing.
    void LocalChanged(bool moved);
    Vector3 ForeshortenedScale() const;  // local scale as an orthographic view sees it tilted

    GameObject& owner_;
    Vector3 localPosition_;
    float localRotation_ = 0.0f;
    float tiltX_ = 0.0f;
    float tiltY_ = 0.0f;
    Vector3 localScale_ = Vector3::One();
    mutable World world_;
    mutable bool worldChanged_ = true;
};

}  // namespace platform
