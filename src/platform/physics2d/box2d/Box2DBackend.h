/*
 * Maps the front end's ids to Box2D pointers through two tables, and back through the id stored in
 * each object's user data. The world owns the bodies and fixtures and the tables only point at
 * them, so an entry must go when its object is destroyed. The class is its own contact listener
 * and filter, so the world calls back into it during a step.
 */
#pragma once
// The 2D physics back end on Box2D: one world, bodies and fixtures behind ids, contact
// begin events buffered until the step is over (Box2D forbids changes inside its callbacks).

#include "platform/physics2d/PhysicsBackend2D.h"

#include <box2d/box2d.h>

#include <unordered_map>
#include <vector>

namespace platform {

class Box2DBackend final : public PhysicsBackend2D, private b2ContactListener, private b2ContactFilter {
public:
    Box2DBackend();
    ~Box2DBackend() override;

    void SetGravity(Vector2 gravity) override;
    void SetPairFilter(PairFilter filter) override { filter_ = std::move(filter); }

    BodyId2D CreateBody(const BodyDesc2D& desc) override;
    void DestroyBody(BodyId2D body) override;
    void SetBodyType(BodyId2D body, RigidbodyType2D type) override;
    void SetPose(BodyId2D body, Pose2D pose) override;
    Pose2D GetPose(BodyId2D body) const override;
    void SetVelocity(BodyId2D body, Vector2 velocity) override;
    Vector2 GetVelocity(BodyId2D body) const override;
    void SetAwake(BodyId2D body, bool awake) override;
    bool IsAwake(BodyId2D body) const override;
    void SetFixedRotation(BodyId2D body, bool fixed) override;
    void SetGravityScale(BodyId2D body, float scale) override;

    ShapeId2D AddShape(BodyId2D body, const ShapeDesc2D& desc) override;
    void RemoveShape(ShapeId2D shape) override;
    BodyId2D BodyOf(ShapeId2D shape) const override;

    void Step(float dt, const CollisionSink& began) override;
    std::vector<ShapeId2D> ShapesAt(Vector2 point) const override;
    std::vector<ShapeId2D> Overlapping(ShapeId2D shape) const override;

private:
    void BeginContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    b2Body* body(BodyId2D id) const;
    b2Fixture* fixture(ShapeId2D id) const;
    // Box2D hands out its user data through non-const accessors only.
    static ShapeId2D idOf(const b2Fixture* fixture) {
        return static_cast<ShapeId2D>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
    }
    std::vector<ShapeId2D> SortedById(std::vector<ShapeId2D> shapes) const;

    // Declared first, so it is destroyed last, after the filter and the tables that point into it.
    b2World world_;
    PairFilter filter_;
    std::unordered_map<BodyId2D, b2Body*> bodies_;
    std::unordered_map<ShapeId2D, b2Fixture*> fixtures_;
    // Pairs in the order Box2D names them, not smaller id first. A pair is purged when either of
    // its shapes is removed.
    std::vector<std::pair<ShapeId2D, ShapeId2D>> began_;
    // Counting from 1 leaves 0 free to mean no body, and likewise no shape below.
    BodyId2D nextBody_ = 1;
    ShapeId2D nextShape_ = 1;
};

}  // namespace platform
