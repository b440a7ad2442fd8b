/*
 * Runs the simulation in a Box2D world and answers the front end in ids. Calls that take an id
 * look it up first, and an unknown one, 0 included, does nothing or gives an empty answer, so
 * callers may pass the 0 of an object without a body. Step advances the world while BeginContact
 * collects solid touches, then hands them to the sink. The two queries narrow the candidates by
 * bounds, test the true shapes and return ids in rising order.
 */
#include "platform/physics2d/box2d/Box2DBackend.h"

#include <algorithm>

namespace platform {

namespace {

// Static leaves the switch by break, so the return below also covers a value outside the three
// named ones.
b2BodyType toBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: break;
    }
    return b2_staticBody;
}

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

}  // namespace

std::unique_ptr<PhysicsBackend2D> MakeBox2DBackend() { return std::make_unique<Box2DBackend>(); }

// Starts with the same gravity as the front end's default. The world keeps plain pointers to this
// object for its callbacks.
Box2DBackend::Box2DBackend() : world_(b2Vec2(0.0f, -9.81f)) {
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
}

Box2DBackend::~Box2DBackend() {
    // The world frees its bodies itself; drop the listeners first so nothing calls back.
    world_.SetContactListener(nullptr);
    world_.SetContactFilter(nullptr);
}

void Box2DBackend::SetGravity(Vector2 gravity) { world_.SetGravity(b2Vec2(gravity.x, gravity.y)); }

b2Body* Box2DBackend::body(BodyId2D id) const {
    const auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second;
}

b2Fixture* Box2DBackend::fixture(ShapeId2D id) const {
    const auto it = fixtures_.find(id);
    return it == fixtures_.end() ? nullptr : it->second;
}

BodyId2D Box2DBackend::CreateBody(const BodyDesc2D& desc) {
    b2BodyDef def;
    def.type = toBox2D(desc.type);
    def.position.Set(desc.pose.position.x, desc.pose.position.y);
    def.angle = desc.pose.radians;
    def.gravityScale = desc.gravityScale;
    def.fixedRotation = desc.fixedRotation;
    def.awake = desc.awake;
    const BodyId2D id = nextBody_++;
    // The id travels with the body, so BodyOf gets from a fixture to its body's id without
    // searching the table.
    def.userData.pointer = id;
    bodies_[id] = world_.CreateBody(&def);
    return id;
}

void Box2DBackend::DestroyBody(BodyId2D id) {
    b2Body* b = body(id);
    if (!b) return;
    // Order matters: the ids are read while the fixtures are still alive, and the sweep of began_
    // finds the pairs to drop by their shapes being gone from fixtures_. The world then frees the
    // fixtures along with the body.
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures_.erase(idOf(f));
    std::erase_if(began_, [this](const auto& pair) { return !fixture(pair.first) || !fixture(pair.second); });
    world_.DestroyBody(b);
    bodies_.erase(id);
}

void Box2DBackend::SetBodyType(BodyId2D id, RigidbodyType2D type) {
    if (b2Body* b = body(id)) b->SetType(toBox2D(type));
}

// Box2D keeps a contact as soon as two bounds meet, so a near neighbour that does not touch is
// woken too.
void Box2DBackend::SetPose(BodyId2D id, Pose2D pose) {
    b2Body* b = body(id);
    if (!b) return;
    // Bodies resting on a moved one (a floor pulled away) wake, or they would hang in the air.
    for (b2ContactEdge* edge = b->GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
    b->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.radians);
}

Pose2D Box2DBackend::GetPose(BodyId2D id) const {
    const b2Body* b = body(id);
    if (!b) return {};
    return {{b->GetPosition().x, b->GetPosition().y}, b->GetAngle()};
}

void Box2DBackend::SetVelocity(BodyId2D id, Vector2 velocity) {
    if (b2Body* b = body(id)) b->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

Vector2 Box2DBackend::GetVelocity(BodyId2D id) const {
    const b2Body* b = body(id);
    return b ? Vector2{b->GetLinearVelocity().x, b->GetLinearVelocity().y} : Vector2{};
}

void Box2DBackend::SetAwake(BodyId2D id, bool awake) {
    if (b2Body* b = body(id)) b->SetAwake(awake);
}

bool Box2DBackend::IsAwake(BodyId2D id) const {
    const b2Body* b = body(id);
    return b && b->IsAwake();
}

void Box2DBackend::SetFixedRotation(BodyId2D id, bool fixed) {
    if (b2Body* b = body(id)) b->SetFixedRotation(fixed);
}

void Box2DBackend::SetGravityScale(BodyId2D id, float scale) {
    if (b2Body* b = body(id)) b->SetGravityScale(scale);
}

ShapeId2D Box2DBackend::AddShape(BodyId2D bodyId, const ShapeDesc2D& desc) {
    b2Body* b = body(bodyId);
    if (!b) return 0;
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (desc.radius > 0.0f) {
        circle.m_p.Set(desc.offset.x, desc.offset.y);
        circle.m_radius = desc.radius;
        def.shape = &circle;
    } else {
        // SetAsBox takes half extents: a size of 2 by 1 is passed as 1 and 0.5, centred on the
        // offset.
        box.SetAsBox(desc.size.x * 0.5f, desc.size.y * 0.5f, b2Vec2(desc.offset.x, desc.offset.y), 0.0f);
        def.shape = &box;
    }
    def.density = desc.density;
    def.friction = desc.friction;
    def.restitution = desc.bounciness;
    def.isSensor = desc.trigger;
    const ShapeId2D id = nextShape_++;
    def.userData.pointer = id;
    // CreateFixture copies the shape, so the local box and circle need not outlive this call.
    fixtures_[id] = b->CreateFixture(&def);
    return id;
}

void Box2DBackend::RemoveShape(ShapeId2D id) {
    b2Fixture* f = fixture(id);
    if (!f) return;
    std::erase_if(began_, [id](const auto& pair) { return pair.first == id || pair.second == id; });
    f->GetBody()->DestroyFixture(f);
    fixtures_.erase(id);
}

BodyId2D Box2DBackend::BodyOf(ShapeId2D shape) const {
    const b2Fixture* f = fixture(shape);
    return f ? static_cast<BodyId2D>(const_cast<b2Fixture*>(f)->GetBody()->GetUserData().pointer) : 0;
}

void Box2DBackend::Step(float dt, const CollisionSink& began) {
    began_.clear();
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    // The buffer is taken over before the sink runs, so the loop walks a list that removals cannot
    // change. Each pair is therefore looked up again: with touches (1, 2) and (1, 3), a sink that
    // removes shape 1 on the first keeps the second from being reported.
    const auto events = std::move(began_);
    began_.clear();
    for (const auto& [a, b] : events)
        if (fixture(a) && fixture(b)) began(a, b);
}

void Box2DBackend::BeginContact(b2Contact* contact) {
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    // Trigger overlaps are found by the front end's own pass, for every kind of body.
    if (a->IsSensor() || b->IsSensor()) return;
    began_.emplace_back(idOf(a), idOf(b));
}

// Takes the place of Box2D's own category and mask test. With no filter set, every pair asked
// about may touch.
bool Box2DBackend::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return !filter_ || filter_(idOf(a), idOf(b));
}

// Ids are handed out in rising order, so sorting restores the order of adding whatever order the
// world reported: 7, 2, 5 becomes 2, 5, 7.
std::vector<ShapeId2D> Box2DBackend::SortedById(std::vector<ShapeId2D> shapes) const {
    std::sort(shapes.begin(), shapes.end());
    return shapes;
}

std::vector<ShapeId2D> Box2DBackend::ShapesAt(Vector2 point) const {
    struct Query : b2QueryCallback {
        b2Vec2 point;
        std::vector<ShapeId2D> found;
        bool ReportFixture(b2Fixture* f) override {
            if (f->TestPoint(point)) found.push_back(idOf(f));
            return true;
        }
    } query;
    query.point.Set(point.x, point.y);
    b2AABB box;
    // The margin only widens the search for candidates; TestPoint still decides with the exact
    // point.
    box.lowerBound = query.point - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = query.point + b2Vec2(b2_linearSlop, b2_linearSlop);
    world_.QueryAABB(&query, box);
    return SortedById(std::move(query.found));
}

std::vector<ShapeId2D> Box2DBackend::Overlapping(ShapeId2D shape) const {
    const b2Fixture* self = fixture(shape);
    if (!self) return {};
    struct Query : b2QueryCallback {
        const b2Fixture* self;
        std::vector<ShapeId2D> found;
        bool ReportFixture(b2Fixture* f) override {
            if (f == self || f->GetBody() == self->GetBody()) return true;
            // Child index 0 is enough, because AddShape makes only circles and polygons, which
            // have a single child.
            if (b2TestOverlap(self->GetShape(), 0, f->GetShape(), 0, self->GetBody()->GetTransform(),
                              f->GetBody()->GetTransform()))
                found.push_back(idOf(f));
            return true;
        }
    } query;
    query.self = self;
    b2AABB bounds;
    self->GetShape()->ComputeAABB(&bounds, self->GetBody()->GetTransform(), 0);
    world_.QueryAABB(&query, bounds);
    return SortedById(std::move(query.found));
}

}  // namespace platform
