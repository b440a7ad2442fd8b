/*
 * Keeps a physics backend in step with scene objects and reports their contacts. One body is kept
 * per object, shared by its colliders and its rigidbody, and a second table leads from backend
 * shape ids back to colliders. Each fixed update copies moved transforms into bodies, steps the
 * backend, writes dynamic bodies back to their transforms, compares trigger overlaps with the
 * previous step and only then calls handlers. That order lets handlers see the new positions and
 * change colliders without disturbing a running step.
 */
#include "platform/physics2d/Physics2D.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/ContactHandler2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/Layers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

bool finite(Pose2D pose) {
    return std::isfinite(pose.position.x) && std::isfinite(pose.position.y) && std::isfinite(pose.radians);
}

// Transforms hold degrees and the backend takes radians, so 90 becomes about 1.571.
Pose2D poseOf(const GameObject& object) {
    return {object.transform().position().xy(), object.transform().rotation() * kDegreesToRadians};
}

// The comparison is exact, so the smallest rounding difference counts as a move.
bool samePose(Pose2D a, Pose2D b) { return a.position == b.position && a.radians == b.radians; }

}  // namespace

// The pair filter captures this object, so the backend consults the current layer table whenever
// it calls the filter.
Physics2D::Physics2D(Engine& engine, std::unique_ptr<PhysicsBackend2D> backend)
    : engine_(engine), backend_(std::move(backend)) {
    backend_->SetGravity(gravity_);
    backend_->SetPairFilter([this](ShapeId2D a, ShapeId2D b) { return PairMayTouch(a, b); });
}

// The filter is taken away first because it would otherwise still point at a world being
// destroyed.
Physics2D::~Physics2D() { backend_->SetPairFilter({}); }

// The first call creates the world and registers its fixed-update hook; later calls find the
// service and return early, so the step is not hooked twice. The hook holds a plain pointer and
// relies on the engine keeping the service alive.
Physics2D& Physics2D::Of(Engine& engine) {
    if (auto* world = engine.service<Physics2D>()) return *world;
    auto* world = engine.addService(std::make_shared<Physics2D>(engine, MakeBox2DBackend()));
    engine.addHook(FramePhase::FixedUpdate, [world](const Time& time) { world->Simulate(time.fixedDeltaTime()); });
    return *world;
}

Physics2D* Physics2D::Find(Engine& engine) { return engine.service<Physics2D>(); }

void Physics2D::SetGravity(Vector2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        engine_.log().Warning("Physics2D: gravity must be finite; kept as it was");
        return;
    }
    gravity_ = gravity;
    backend_->SetGravity(gravity);
}

// Both rows are written to keep the table symmetric: ignoring layers 3 and 5 sets bit 5 in row 3
// and bit 3 in row 5. The lookup can then read one row in whichever order the layers come.
void Physics2D::IgnoreLayerCollision(int32_t a, int32_t b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        engine_.log().Warning("Physics2D: layers are 0 to 31");
        return;
    }
    const auto set = [ignore](uint32_t& row, int32_t bit) {
        row = ignore ? row | (1u << bit) : row & ~(1u << bit);
    };
    set(ignored_[static_cast<std::size_t>(a)], b);
    set(ignored_[static_cast<std::size_t>(b)], a);
}

bool Physics2D::GetIgnoreLayerCollision(int32_t a, int32_t b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignored_[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

// Serves both the backend's filter and the trigger search. An unknown shape or a collider that no
// longer exists counts as not touching.
bool Physics2D::PairMayTouch(ShapeId2D a, ShapeId2D b) const {
    const auto ia = shapes_.find(a);
    const auto ib = shapes_.find(b);
    if (ia == shapes_.end() || ib == shapes_.end()) return false;
    const Collider2D* ca = ia->second.collider.Get();
    const Collider2D* cb = ib->second.collider.Get();
    // The objects' layers as they are now: a layer can change after the collider was made.
    return ca && cb && !GetIgnoreLayerCollision(ca->gameObject()->layer(), cb->gameObject()->layer());
}

bool Physics2D::HasRigidbody(const Shape& shape) const {
    const auto it = bodies_.find(shape.owner);
    return it != bodies_.end() && it->second.rigidbody.IsAlive();
}

Physics2D::Body& Physics2D::BodyFor(GameObject& object) {
    const auto it = bodies_.find(&object);
    if (it != bodies_.end()) return it->second;
    Body body;
    body.object = &object;
    body.pose = poseOf(object);
    BodyDesc2D desc;
    // A non-finite pose is kept in the record but not given to the backend, which starts from the
    // default pose. Once the transform is finite it differs from the record, and PullTransforms
    // places the body.
    if (finite(body.pose)) desc.pose = body.pose;
    body.id = backend_->CreateBody(desc);
    return bodies_.emplace(&object, std::move(body)).first->second;
}

// A body lives as long as it has a shape or a rigidbody; whichever leaves last destroys it.
void Physics2D::DropBodyIfBare(GameObject& object) {
    const auto it = bodies_.find(&object);
    if (it == bodies_.end() || !it->second.shapes.empty() || it->second.rigidbody) return;
    backend_->DestroyBody(it->second.id);
    bodies_.erase(it);
}

// Without a rigidbody the body falls back to static, free rotation and gravity scale 1.
// RemoveRigidbody relies on this to undo the settings of the component that left.
void Physics2D::ApplyRigidbody(Body& body) {
    const Rigidbody2D* rb = body.rigidbody.Get();
    const RigidbodyType2D type = rb ? rb->bodyType() : RigidbodyType2D::Static;
    backend_->SetBodyType(body.id, type);
    backend_->SetFixedRotation(body.id, rb && (rb->constraints() & RigidbodyConstraints2D::FreezeRotation) != 0);
    backend_->SetGravityScale(body.id, rb ? rb->gravityScale() : 1.0f);
}

// The collider must not already have a shape here, since its id is overwritten. An unusable
// description leaves the id at 0, so a later RemoveCollider does nothing.
void Physics2D::AddCollider(Collider2D& collider) {
    const std::optional<ShapeDesc2D> desc = collider.Describe();
    if (!desc) {
        engine_.log().WarningOnce("Physics2D.size." + collider.gameObject()->name(),
                                  "Physics2D: the collider of '" + collider.gameObject()->name() +
                                      "' has a size that is not finite, not positive or too large; it takes no part");
        return;
    }
    Body& body = BodyFor(*collider.gameObject());
    const ShapeId2D id = backend_->AddShape(body.id, *desc);
    if (id == 0) return;
    body.shapes.push_back(id);
    shapes_[id] = {&collider, collider.gameObject(), desc->trigger};
    collider.SetShapeId(id);
}

// Drops the trigger pairs that include this shape, and records an exit for each when a list is
// given. The shape's own entry goes last because the exits still look up its collider.
void Physics2D::ForgetShape(ShapeId2D shape, std::vector<Contact>* exits) {
    for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
        if (it->first != shape && it->second != shape) {
            ++it;
            continue;
        }
        if (exits) exits->push_back({ContactKind::TriggerExit, shapes_[it->first].collider, shapes_[it->second].collider});
        it = triggerPairs_.erase(it);
    }
    shapes_.erase(shape);
}

// Clearing the id first makes a repeated call harmless. The exits wait in the pending list until
// the next Simulate, so removal does not call handlers directly.
void Physics2D::RemoveCollider(Collider2D& collider) {
    const ShapeId2D id = collider.shapeId();
    if (id == 0) return;
    collider.SetShapeId(0);
    // The objects still touching it hear that it left.
    ForgetShape(id, &pendingExits_);
    backend_->RemoveShape(id);
    const auto it = bodies_.find(collider.gameObject());
    if (it == bodies_.end()) return;
    // The id must leave the list before the bare check, which keeps a body that still lists
    // shapes.
    std::erase(it->second.shapes, id);
    DropBodyIfBare(*collider.gameObject());
}

// Colliders and the rigidbody may arrive in either order, as both go through BodyFor and share its
// body.
void Physics2D::AddRigidbody(Rigidbody2D& rigidbody) {
    Body& body = BodyFor(*rigidbody.gameObject());
    body.rigidbody = &rigidbody;
    ApplyRigidbody(body);
    backend_->SetAwake(body.id, !rigidbody.startAsleep);
}

void Physics2D::RemoveRigidbody(Rigidbody2D& rigidbody) {
    const auto it = bodies_.find(rigidbody.gameObject());
    if (it == bodies_.end()) return;
    // Cleared before ApplyRigidbody so that the body turns static; colliders left on the object
    // stay in the world.
    it->second.rigidbody = nullptr;
    ApplyRigidbody(it->second);
    DropBodyIfBare(*rigidbody.gameObject());
}

BodyId2D Physics2D::BodyOf(const GameObject& object) const {
    const auto it = bodies_.find(&object);
    return it == bodies_.end() ? 0 : it->second.id;
}

std::size_t Physics2D::awakeBodyCount() const {
    return static_cast<std::size_t>(
        std::count_if(bodies_.begin(), bodies_.end(), [this](const auto& entry) { return backend_->IsAwake(entry.second.id); }));
}

void Physics2D::PullTransforms() {
    for (auto& [object, body] : bodies_) {
        const GameObject* owner = body.object.Get();
        if (!owner) continue;
        const Pose2D pose = poseOf(*owner);
        // The record holds the pose last exchanged with the backend, so a difference means that
        // something else moved the object.
        if (samePose(pose, body.pose)) continue;
        if (!finite(pose)) {
            engine_.log().WarningOnce("Physics2D.pose." + owner->name(),
                                      "Physics2D: '" + owner->name() + "' was moved to a position that is not finite; its body stays where it was");
            // The record is left alone, so the pose is tested again at each step and the body
            // catches up once it is finite.
            continue;
        }
        // Moved by its transform (a script, a tween, a kinematic walk): the body follows.
        backend_->SetPose(body.id, pose);
        if (body.rigidbody) backend_->SetAwake(body.id, true);
        body.pose = pose;
    }
}

// Only dynamic bodies write to their transforms; static and kinematic ones are led by them.
void Physics2D::PushTransforms(const std::vector<std::pair<BodyId2D, Pose2D>>& held) {
    for (auto& [object, body] : bodies_) {
        Rigidbody2D* rb = body.rigidbody.Get();
        GameObject* owner = body.object.Get();
        if (!rb || !owner || rb->bodyType() != RigidbodyType2D::Dynamic) continue;
        Pose2D pose = backend_->GetPose(body.id);
        // A body held at x 2 that the step moved to (2.1, 3) goes back to (2, 3) when only X is
        // frozen.
        const auto frozen = std::find_if(held.begin(), held.end(), [&](const auto& h) { return h.first == body.id; });
        if (frozen != held.end()) {
            // A frozen axis keeps the coordinate it had before the step.
            if (rb->constraints() & RigidbodyConstraints2D::FreezePositionX) pose.position.x = frozen->second.position.x;
            if (rb->constraints() & RigidbodyConstraints2D::FreezePositionY) pose.position.y = frozen->second.position.y;
            backend_->SetPose(body.id, pose);
        }
        if (samePose(pose, body.pose)) continue;
        const Vector3 before = owner->transform().position();
        // The simulation knows only x and y, so the object's depth is carried over.
        owner->transform().SetPosition({pose.position.x, pose.position.y, before.z});
        owner->transform().SetRotation(pose.radians / kDegreesToRadians);
        // Read back from the transform, not copied from the backend: the trip through degrees can
        // change the last bits, and the next PullTransforms would take that for a move and wake
        // the body.
        body.pose = poseOf(*owner);
    }
}

// Compares the overlaps of now with those of the last step. If (1,2) and (1,3) were known and
// (1,3) and (3,4) are found, (1,2) exits, (3,4) enters and (1,3) stays silent.
void Physics2D::FindTriggerPairs(std::vector<Contact>& contacts) {
    std::set<Pair> now;
    for (const auto& [id, shape] : shapes_) {
        if (!shape.trigger) continue;
        for (const ShapeId2D other : backend_->Overlapping(id)) {
            const auto it = shapes_.find(other);
            if (it == shapes_.end() || !PairMayTouch(id, other)) continue;
            // Two bare colliders never meet: one of them must have a rigidbody.
            if (!HasRigidbody(shape) && !HasRigidbody(it->second)) continue;
            // Two triggers find each other from both sides; ordering the ids turns 7,4 and 4,7
            // into the single pair (4,7).
            now.insert(std::minmax(id, other));
        }
    }
    // These lookups find existing entries because ForgetShape removes a shape's pairs along with
    // the shape.
    for (const Pair& pair : triggerPairs_)
        if (!now.count(pair)) contacts.push_back({ContactKind::TriggerExit, shapes_[pair.first].collider, shapes_[pair.second].collider});
    for (const Pair& pair : now)
        if (!triggerPairs_.count(pair)) contacts.push_back({ContactKind::TriggerEnter, shapes_[pair.first].collider, shapes_[pair.second].collider});
    triggerPairs_ = std::move(now);
}

void Physics2D::Simulate(float dt) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    PullTransforms();
    // Poses are taken after PullTransforms, so a script can still move an object along a frozen
    // axis. Zeroing the velocity keeps the body from heading that way, and the saved pose undoes
    // what pushes from other bodies add.
    std::vector<std::pair<BodyId2D, Pose2D>> held;
    for (auto& [object, body] : bodies_) {
        const Rigidbody2D* rb = body.rigidbody.Get();
        if (!rb || (rb->constraints() & RigidbodyConstraints2D::FreezePosition) == 0) continue;
        Vector2 velocity = backend_->GetVelocity(body.id);
        if (rb->constraints() & RigidbodyConstraints2D::FreezePositionX) velocity.x = 0.0f;
        if (rb->constraints() & RigidbodyConstraints2D::FreezePositionY) velocity.y = 0.0f;
        backend_->SetVelocity(body.id, velocity);
        held.emplace_back(body.id, backend_->GetPose(body.id));
    }
    // Exits from removals since the last step come first. Handlers run below may remove more
    // colliders, and those exits go to the emptied member list, not to the one being walked.
    std::vector<Contact> contacts = std::move(pendingExits_);
    pendingExits_.clear();
    // The callback only records pairs; handlers wait until the step is over.
    backend_->Step(dt, [&](ShapeId2D a, ShapeId2D b) {
        contacts.push_back({ContactKind::CollisionEnter, shapes_[a].collider, shapes_[b].collider});
    });
    PushTransforms(held);
    FindTriggerPairs(contacts);
    Deliver(contacts);
}

// Both sides of a contact are told, each with the other as argument. References are resolved at
// delivery, so a contact is dropped once either collider is gone, exits included.
void Physics2D::Deliver(const std::vector<Contact>& contacts) {
    const auto tell = [this](const ObjectRef<Collider2D>& self, const ObjectRef<Collider2D>& other, ContactKind kind) {
        Collider2D* mine = self.Get();
        Collider2D* theirs = other.Get();
        if (!mine || !theirs) return;
        // A snapshot: a handler may add or remove components.
        const auto components = mine->gameObject()->components();
        for (const auto& component : components) {
            auto* handler = dynamic_cast<ContactHandler2D*>(component.get());
            // An earlier handler may have destroyed or disabled a component that is still in the
            // snapshot.
            if (!handler || component->IsDestroyed() || !component->isActiveAndEnabled()) continue;
            engine_.guarded([&] {
                switch (kind) {
                    case ContactKind::TriggerEnter: handler->OnTriggerEnter2D(*theirs); break;
                    case ContactKind::TriggerExit: handler->OnTriggerExit2D(*theirs); break;
                    case ContactKind::CollisionEnter: handler->OnCollisionEnter2D(*theirs); break;
                }
            });
            // The handler just called may have destroyed the other collider, and the next one
            // would receive a dangling reference.
            if (!other.Get()) return;
        }
    };
    for (const Contact& contact : contacts) {
        tell(contact.a, contact.b, contact.kind);
        tell(contact.b, contact.a, contact.kind);
    }
}

// Results run in the reverse of the backend's order, so OverlapPoint returns the last shape listed
// there that passes the mask. A non-finite point finds nothing.
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask) const {
    std::vector<Collider2D*> found;
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return found;
    const auto ids = backend_->ShapesAt(point);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const auto shape = shapes_.find(*it);
        if (shape == shapes_.end()) continue;
        Collider2D* collider = shape->second.collider.Get();
        if (collider && Layers::maskIncludes(layerMask, collider->gameObject()->layer())) found.push_back(collider);
    }
    return found;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask) const {
    const auto found = OverlapPointAll(point, layerMask);
    return found.empty() ? nullptr : found.front();
}

}  // namespace platform
