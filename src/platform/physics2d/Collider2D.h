#pragma once
// The 2D colliders of scene objects: a box or a circle around the object's position plus an
// offset, solid or a trigger. A collider rides on its object's Rigidbody2D when there is one,
// otherwise it is a static body of its own that follows its transform. A collider is also the
// object's pointer-sensitive area for the world raycaster (its size and offset, in local units).
// After changing the fields directly, Refresh() hands the change to the simulation; the Set
// methods do it themselves.

#include "platform/physics2d/Bounds.h"
#include "platform/physics2d/PhysicsBackend2D.h"
#include "platform/ui/events/Raycasters.h"

#include <optional>

namespace platform {

class Rigidbody2D;

class Collider2D : public WorldHitArea {
public:
    // Widest extent a shape may have; larger or non-finite sizes are refused with a warning.
    static constexpr float MaxExtent = 1.0e5f;

    bool isTrigger = false;
    void SetIsTrigger(bool trigger);
    void SetOffset(Vector2 shift);
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;

    // The Rigidbody2D this collider moves with, if any.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the shape is in the world now (enabled, active, and of a usable size).
    bool isSimulated() const { return shape_ != 0; }
    // Builds the shape again from the current fields and the object's scale.
    void Refresh();

    // Fields: "isTrigger", "offset" [x, y], "order" (of overlapping pointer areas), "friction",
    // "bounciness", "density".
    void ReadFields(const nlohmann::json& fields) override;

    // The world's view of the shape (set and cleared by the physics world).
    ShapeId2D shapeId() const { return shape_; }
    void SetShapeId(ShapeId2D id) { shape_ = id; }
    // The shape in its body's frame, scaled; empty when its size is unusable.
    std::optional<ShapeDesc2D> Describe() const;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& other);

    void OnEnable() override;
    void OnDisable() override;
    // Fills the shape's own part (a box's size, a circle's radius) at the object's scale;
    // false when that size is not finite, not positive or larger than MaxExtent.
    virtual bool DescribeShape(ShapeDesc2D& desc, Vector2 scale) const = 0;

private:
    ShapeId2D shape_ = 0;
};

class BoxCollider2D : public Collider2D {
public:
    void SetSize(Vector2 extent);
    // Fits the box to the drawing on the same object (a sprite or a mesh) when there is one.
    void FitToRenderer();
    // The axis-aligned world box around it as the object is placed now.
    Bounds bounds() const;

    // Fields of every collider, and "size" [w, h].
    void ReadFields(const nlohmann::json& fields) override;

protected:
    bool DescribeShape(ShapeDesc2D& desc, Vector2 scale) const override;
};

// Its pointer area is the square around the circle.
class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    // Fields of every collider, and "radius".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    bool DescribeShape(ShapeDesc2D& desc, Vector2 scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace platform
