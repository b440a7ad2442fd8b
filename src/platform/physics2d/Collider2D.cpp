#include "platform/physics2d/Collider2D.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/components/FieldReaders.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool usable(float extent) { return std::isfinite(extent) && extent > 0.0f && extent <= Collider2D::MaxExtent; }

}  // namespace

Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      friction(other.friction),
      bounciness(other.bounciness),
      density(other.density),
      isTrigger_(other.isTrigger_),
      offset_(other.offset_) {}

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Collider2D::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    Refresh();
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    Refresh();
}

void Collider2D::Refresh() {
    if (!isActiveAndEnabled()) return;
    Physics2D& world = Physics2D::Of(engine());
    world.RemoveCollider(*this);
    world.AddCollider(*this);
}

std::optional<ShapeDesc2D> Collider2D::Describe() const {
    ShapeDesc2D desc;
    const Vector3 scale = transform().lossyScale();
    const Vector2 absScale{std::fabs(scale.x), std::fabs(scale.y)};
    desc.offset = {offset_.x * scale.x, offset_.y * scale.y};
    desc.trigger = isTrigger_;
    desc.friction = friction;
    desc.bounciness = bounciness;
    desc.density = density;
    const bool sized = DescribeShape(desc, absScale);
    const bool placed = std::isfinite(desc.offset.x) && std::isfinite(desc.offset.y) &&
                        std::fabs(desc.offset.x) <= MaxExtent && std::fabs(desc.offset.y) <= MaxExtent;
    const bool material = std::isfinite(friction) && std::isfinite(bounciness) && std::isfinite(density) && density >= 0.0f;
    if (!sized || !placed || !material) return std::nullopt;
    return desc;
}

void Collider2D::OnEnable() { Physics2D::Of(engine()).AddCollider(*this); }

void Collider2D::OnDisable() {
    if (Physics2D* world = Physics2D::Find(engine())) world->RemoveCollider(*this);
}

void Collider2D::ReadFields(const nlohmann::json& fields) {
    isTrigger_ = readField(fields, "isTrigger", isTrigger_);
    offset_ = readVector2Field(fields, "offset", offset_);
    friction = readField(fields, "friction", friction);
    bounciness = readField(fields, "bounciness", bounciness);
    density = readField(fields, "density", density);
}

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    Refresh();
}

Vector2 BoxCollider2D::boundsCenter() const {
    const Vector3 scale = transform().lossyScale();
    return transform().position().xy() + Vector2{offset().x * scale.x, offset().y * scale.y};
}

Vector2 BoxCollider2D::boundsSize() const {
    const Vector3 scale = transform().lossyScale();
    return {std::fabs(size_.x * scale.x), std::fabs(size_.y * scale.y)};
}

void BoxCollider2D::ReadFields(const nlohmann::json& fields) {
    Collider2D::ReadFields(fields);
    size_ = readVector2Field(fields, "size", size_);
}

bool BoxCollider2D::DescribeShape(ShapeDesc2D& desc, Vector2 scale) const {
    desc.size = {size_.x * scale.x, size_.y * scale.y};
    return usable(desc.size.x) && usable(desc.size.y);
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Refresh();
}

void CircleCollider2D::ReadFields(const nlohmann::json& fields) {
    Collider2D::ReadFields(fields);
    radius_ = readField(fields, "radius", radius_);
}

bool CircleCollider2D::DescribeShape(ShapeDesc2D& desc, Vector2 scale) const {
    // A circle stays round: the larger scale axis sizes it.
    desc.radius = radius_ * std::max(scale.x, scale.y);
    return usable(desc.radius);
}

}  // namespace platform
