#pragma once
// The 2D physics world of an engine: made on first use, stepped in the fixed-update phase at the
// fixed time step (so the same inputs and step give the same motion), with the contacts of each
// step delivered to the objects' ContactHandler2D components once the step is over.

#include "platform/core/Object.h"
#include "platform/physics2d/PhysicsBackend2D.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class Collider2D;
class Engine;
class GameObject;
class Rigidbody2D;

class Physics2D {
public:
    explicit Physics2D(Engine& engine, std::unique_ptr<PhysicsBackend2D> backend);
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // The engine's world, made with the Box2D back end on first use.
    static Physics2D& Of(Engine& engine);
    // The world when it has been made, null otherwise (teardown must not make one).
    static Physics2D* Find(Engine& engine);

    Vector2 gravity() const { return gravity_; }
    void SetGravity(Vector2 gravity);
    // Layers whose objects pass through each other (both ways).
    void IgnoreLayerCollision(int32_t layerA, int32_t layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int32_t layerA, int32_t layerB) const;

    // Colliders whose area holds the world point and whose object layer is in the mask,
    // topmost (the one added last) first.
    std::vector<Collider2D*> OverlapPointAll(Vector2 point, int32_t layerMask = -1) const;
    Collider2D* OverlapPoint(Vector2 point, int32_t layerMask = -1) const;

    // One step of dt seconds: bodies take their transforms' moves, the world advances, moved
    // bodies write their transforms, then contacts are delivered. The frame loop calls it.
    void Simulate(float dt);

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t awakeBodyCount() const;

    // Kept in step by the components.
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void AddRigidbody(Rigidbody2D& body);
    void RemoveRigidbody(Rigidbody2D& body);
    // The body of the collider's or rigidbody's object; 0 when it has none.
    BodyId2D BodyOf(const GameObject& object) const;
    PhysicsBackend2D& backend() { return *backend_; }

private:
    struct Body {
        ObjectRef<GameObject> object;
        BodyId2D id = 0;
        ObjectRef<Rigidbody2D> rigidbody;  // empty: a static body of bare colliders
        std::vector<ShapeId2D> shapes;
        Pose2D pose;  // the pose last written to or read from the world
    };
    struct Shape {
        ObjectRef<Collider2D> collider;
        const GameObject* owner = nullptr;  // the key of its body
        bool trigger = false;
    };
    using Pair = std::pair<ShapeId2D, ShapeId2D>;  // smaller id first
    enum class ContactKind { TriggerEnter, TriggerExit, CollisionEnter };
    struct Contact {
        ContactKind kind;
        ObjectRef<Collider2D> a;
        ObjectRef<Collider2D> b;
    };

    Body& BodyFor(GameObject& object);
    void DropBodyIfBare(GameObject& object);
    void ApplyRigidbody(Body& body);
    bool PairMayTouch(ShapeId2D a, ShapeId2D b) const;
    bool HasRigidbody(const Shape& shape) const;
    void PullTransforms();
    void PushTransforms(const std::vector<std::pair<BodyId2D, Pose2D>>& held);
    void FindTriggerPairs(std::vector<Contact>& contacts);
    void ForgetShape(ShapeId2D shape, std::vector<Contact>* exits);
    void Deliver(const std::vector<Contact>& contacts);

    Engine& engine_;
    std::unique_ptr<PhysicsBackend2D> backend_;
    Vector2 gravity_{0.0f, -9.81f};
    std::array<uint32_t, 32> ignored_{};  // bit b of row a: layers a and b pass through
    std::unordered_map<const GameObject*, Body> bodies_;
    std::map<ShapeId2D, Shape> shapes_;
    std::set<Pair> triggerPairs_;
    std::vector<Contact> pendingExits_;  // from shapes removed between steps
};

}  // namespace platform
