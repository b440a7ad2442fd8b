/*
 * Holds the settings of a collider and turns them into the scaled shape description that the
 * physics world simulates. Enabling adds the shape to the world and disabling takes it out; a
 * setter stores its value and then calls Refresh, which swaps the old shape for a new one. The
 * world calls back into Describe, which lets the concrete box or circle fill in its own part
 * before the whole is checked. Loading fields changes only the stored values, so a collider
 * already in the world needs a Refresh afterwards.
 */
#include "platform/physics2d/Collider2D.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/render/components/RendererComponent.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// NaN fails the finite test, and zero is refused along with negative extents.
bool usable(float extent) { return std::isfinite(extent) && extent > 0.0f && extent <= Collider2D::MaxExtent; }

}  // namespace

// The shape id is left out and stays 0, so a copy never claims the shape its source has in the
// world.
Collider2D::Collider2D(const Collider2D& other)
    : WorldHitArea(other),
      isTrigger(other.isTrigger),
      friction(other.friction),
      bounciness(other.bounciness),
      density(other.density) {}

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Collider2D::SetIsTrigger(bool trigger) {
    isTrigger = trigger;
    Refresh();
}

void Collider2D::SetOffset(Vector2 shift) {
    offset = shift;
    Refresh();
}

// A disabled collider just keeps its fields, since OnEnable describes them afresh. Removal comes
// first because adding stores a new id over the old one, which would strand the old shape. A
// trigger that is being overlapped reports an exit and then an enter at the next step.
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
    // The offset keeps the sign of the scale but sizes do not: at x scale -2 an offset of 1
    // becomes -2, and a width of 1 becomes 2.
    desc.offset = {offset.x * scale.x, offset.y * scale.y};
    desc.trigger = isTrigger;
    desc.friction = friction;
    desc.bounciness = bounciness;
    desc.density = density;
    const bool sized = DescribeShape(desc, absScale);
    const bool placed = std::isfinite(desc.offset.x) && std::isfinite(desc.offset.y) &&
                        std::fabs(desc.offset.x) <= MaxExtent && std::fabs(desc.offset.y) <= MaxExtent;
    const bool material = std::isfinite(friction) && std::isfinite(bounciness) && std::isfinite(density) && density >= 0.0f;
    // One bad part refuses the whole shape, so non-finite numbers do not reach the backend.
    if (!sized || !placed || !material) return std::nullopt;
    return desc;
}

void Collider2D::OnEnable() { Physics2D::Of(engine()).AddCollider(*this); }

// Find, unlike Of, does not create a world just to remove something from it.
void Collider2D::OnDisable() {
    if (Physics2D* world = Physics2D::Find(engine())) world->RemoveCollider(*this);
}

void Collider2D::ReadFields(const nlohmann::json& fields) {
    isTrigger = readField(fields, "isTrigger", isTrigger);
    offset = readVector2Field(fields, "offset", offset);
    order = readField(fields, "order", order);
    friction = readField(fields, "friction", friction);
    bounciness = readField(fields, "bounciness", bounciness);
    density = readField(fields, "density", density);
}

void BoxCollider2D::SetSize(Vector2 extent) {
    size = extent;
    Refresh();
}

void BoxCollider2D::FitToRenderer() {
    const auto* renderer = GetComponent<RendererComponent>();
    if (!renderer) return;
    const Rect area = renderer->bounds();
    if (area.width <= 0.0f || area.height <= 0.0f) return;
    // The renderer's world area back in local units, around the object's position.
    const Vector3 scale = transform().lossyScale();
    const float sx = std::fabs(scale.x) > 1e-6f ? std::fabs(scale.x) : 1.0f;
    const float sy = std::fabs(scale.y) > 1e-6f ? std::fabs(scale.y) : 1.0f;
    size = {area.width / sx, area.height / sy};
    offset = transform().InverseTransformPoint({area.x + area.width * 0.5f, area.y + area.height * 0.5f, 0.0f}).xy();
    // The fitted size and offset reach the simulation here; the early returns above leave the old
    // shape in place.
    Refresh();
}

Bounds BoxCollider2D::bounds() const {
    const Affine2D toWorld = transform().localToWorld();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Vector3 corners[4] = {{offset.x - hx, offset.y - hy, 0.0f},
                                {offset.x + hx, offset.y - hy, 0.0f},
                                {offset.x - hx, offset.y + hy, 0.0f},
                                {offset.x + hx, offset.y + hy, 0.0f}};
    Vector3 lo = toWorld.Apply(corners[0]), hi = lo;
    for (const Vector3& corner : corners) {
        const Vector3 p = toWorld.Apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), p.z};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), p.z};
    }
    return Bounds::FromMinMax(lo, hi);
}

void BoxCollider2D::ReadFields(const nlohmann::json& fields) {
    Collider2D::ReadFields(fields);
    size = readVector2Field(fields, "size", size);
}

// Size 1 by 2 at scale (3, 0.5) gives 3 by 1. The limits apply to the scaled size, so a valid
// local size can still be refused on a very large object.
bool BoxCollider2D::DescribeShape(ShapeDesc2D& desc, Vector2 scale) const {
    desc.size = {size.x * scale.x, size.y * scale.y};
    return usable(desc.size.x) && usable(desc.size.y);
}

// The inherited size is the pointer area, so it must change along with the radius.
void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    size = {2.0f * radius, 2.0f * radius};
    Refresh();
}

// The size is derived again even when "radius" is absent, which keeps the pointer square matched
// to the circle.
void CircleCollider2D::ReadFields(const nlohmann::json& fields) {
    Collider2D::ReadFields(fields);
    radius_ = readField(fields, "radius", radius_);
    size = {2.0f * radius_, 2.0f * radius_};
}

bool CircleCollider2D::DescribeShape(ShapeDesc2D& desc, Vector2 scale) const {
    // A circle stays round: the larger scale axis sizes it.
    desc.radius = radius_ * std::max(scale.x, scale.y);
    return usable(desc.radius);
}

}  // namespace platform
