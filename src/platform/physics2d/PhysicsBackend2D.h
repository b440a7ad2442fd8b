#pragma once
// What the 2D physics front end asks of a simulation back end. Bodies and shapes are named by
// ids the back end hands out; the front end keeps the scene side (components, layers, events).

#include "platform/core/Vector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

using BodyId2D = uint32_t;
using ShapeId2D = uint32_t;

struct Pose2D {
    Vector2 position;
    float radians = 0.0f;
};

struct BodyDesc2D {
    RigidbodyType2D type = RigidbodyType2D::Static;
    Pose2D pose;
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    bool awake = true;
};

// A box (size) or, with radius > 0, a circle; offset and size in the body's frame.
struct ShapeDesc2D {
    Vector2 offset;
    Vector2 size{1.0f, 1.0f};
    float radius = 0.0f;
    float density = 1.0f;
    float friction = 0.4f;
    float bounciness = 0.0f;
    bool trigger = false;
};

class PhysicsBackend2D {
public:
    // Whether two shapes' layers may touch; asked for every candidate pair.
    using PairFilter = std::function<bool(ShapeId2D, ShapeId2D)>;
    // A touch between two solid shapes began (reported after the step).
    using CollisionSink = std::function<void(ShapeId2D, ShapeId2D)>;

    virtual ~PhysicsBackend2D() = default;

    virtual void SetGravity(Vector2 gravity) = 0;
    virtual void SetPairFilter(PairFilter filter) = 0;

    virtual BodyId2D CreateBody(const BodyDesc2D& desc) = 0;
    virtual void DestroyBody(BodyId2D body) = 0;  // its shapes too
    virtual void SetBodyType(BodyId2D body, RigidbodyType2D type) = 0;
    virtual void SetPose(BodyId2D body, Pose2D pose) = 0;
    virtual Pose2D GetPose(BodyId2D body) const = 0;
    virtual void SetVelocity(BodyId2D body, Vector2 velocity) = 0;
    virtual Vector2 GetVelocity(BodyId2D body) const = 0;
    virtual void SetAwake(BodyId2D body, bool awake) = 0;
    virtual bool IsAwake(BodyId2D body) const = 0;
    virtual void SetFixedRotation(BodyId2D body, bool fixed) = 0;
    virtual void SetGravityScale(BodyId2D body, float scale) = 0;

    virtual ShapeId2D AddShape(BodyId2D body, const ShapeDesc2D& desc) = 0;
    virtual void RemoveShape(ShapeId2D shape) = 0;
    virtual BodyId2D BodyOf(ShapeId2D shape) const = 0;

    // Advances the world; solid touches that began go to the sink once the step is over.
    virtual void Step(float dt, const CollisionSink& began) = 0;
    // Shapes whose area holds the point, in the order they were added.
    virtual std::vector<ShapeId2D> ShapesAt(Vector2 point) const = 0;
    // Shapes whose bounds overlap the shape's bounds and whose areas truly overlap it.
    virtual std::vector<ShapeId2D> Overlapping(ShapeId2D shape) const = 0;
};

// The Box2D back end, the one this desktop build has.
std::unique_ptr<PhysicsBackend2D> MakeBox2DBackend();

}  // namespace platform
