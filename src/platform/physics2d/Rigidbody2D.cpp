/*
 * Keeps a body's settings in the component and has the setters pass changes on to the 2D world
 * while it is active and enabled. Type, constraints and gravity scale are stored first, so a value
 * set while disabled is kept; velocity lives in the back end alone and is dropped then. OnEnable
 * adds the component to the world, making that world if needed, and OnDisable takes it out. Calls
 * that read the velocity, sleep or wake use an existing world and do not make one.
 */
#include "platform/physics2d/Rigidbody2D.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/components/FieldReaders.h"

#include <cmath>

namespace platform {

RigidbodyType2D readBodyTypeField(const nlohmann::json& fields, const std::string& key, RigidbodyType2D current) {
    const auto it = fields.find(key);
    if (it == fields.end()) return current;
    // A value that is not a string becomes its JSON text, which matches none of the names, so a
    // number 1 ends in an error that reads "not 1".
    const std::string name = it->is_string() ? it->get<std::string>() : it->dump();
    if (name == "Dynamic") return RigidbodyType2D::Dynamic;
    if (name == "Kinematic") return RigidbodyType2D::Kinematic;
    if (name == "Static") return RigidbodyType2D::Static;
    throw SceneError("field \"" + key + "\" must be \"Dynamic\", \"Kinematic\" or \"Static\", not " + name);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    if (!isActiveAndEnabled()) return;
    // Made again: the world takes the new type and keeps the shapes.
    Physics2D& world = Physics2D::Of(engine());
    world.RemoveRigidbody(*this);
    world.AddRigidbody(*this);
}

void Rigidbody2D::SetConstraints(int32_t constraints) {
    // Bits outside the three flags are dropped: 12 becomes 4, which is FreezeRotation.
    constraints_ = constraints & RigidbodyConstraints2D::FreezeAll;
    if (!isActiveAndEnabled()) return;
    Physics2D& world = Physics2D::Of(engine());
    world.backend().SetFixedRotation(world.BodyOf(*gameObject()), (constraints_ & RigidbodyConstraints2D::FreezeRotation) != 0);
}

void Rigidbody2D::SetGravityScale(float scale) {
    // NaN or infinity leaves the earlier scale in place.
    if (!std::isfinite(scale)) return;
    gravityScale_ = scale;
    if (!isActiveAndEnabled()) return;
    Physics2D& world = Physics2D::Of(engine());
    world.backend().SetGravityScale(world.BodyOf(*gameObject()), scale);
}

Vector2 Rigidbody2D::velocity() const {
    Physics2D* world = Physics2D::Find(engine());
    return world ? world->backend().GetVelocity(world->BodyOf(*gameObject())) : Vector2{};
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !isActiveAndEnabled()) return;
    Physics2D& world = Physics2D::Of(engine());
    world.backend().SetVelocity(world.BodyOf(*gameObject()), velocity);
}

void Rigidbody2D::Sleep() {
    if (Physics2D* world = Physics2D::Find(engine())) world->backend().SetAwake(world->BodyOf(*gameObject()), false);
}

void Rigidbody2D::WakeUp() {
    if (Physics2D* world = Physics2D::Find(engine())) world->backend().SetAwake(world->BodyOf(*gameObject()), true);
}

// False without a world as well, so IsSleeping answers true then.
bool Rigidbody2D::IsAwake() const {
    Physics2D* world = Physics2D::Find(engine());
    return world && world->backend().IsAwake(world->BodyOf(*gameObject()));
}

void Rigidbody2D::OnEnable() { Physics2D::Of(engine()).AddRigidbody(*this); }

void Rigidbody2D::OnDisable() {
    if (Physics2D* world = Physics2D::Find(engine())) world->RemoveRigidbody(*this);
}

void Rigidbody2D::ReadFields(const nlohmann::json& fields) {
    // Read first, so a bad body type throws before any field here has changed.
    bodyType_ = readBodyTypeField(fields, "bodyType", bodyType_);
    gravityScale_ = readField(fields, "gravityScale", gravityScale_);
    constraints_ = readField(fields, "constraints", constraints_) & RigidbodyConstraints2D::FreezeAll;
    startAsleep = readField(fields, "startAsleep", startAsleep);
}

}  // namespace platform
