/*
 * Works out a UI rectangle from its anchors, pivot, anchored position and size delta, and writes
 * the resulting place into the object's local position. A size can depend on the parent's size, so
 * size() climbs to the root rectangle and resolves each level on the way back; rect(), the world
 * queries and Apply() build on that. SetAnchoredPosition calls Apply() itself, and the offset
 * setters and PlaceFromTopLeft finish through it.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/render/components/FieldReaders.h"
#include "platform/render/components/RolesByType.h"

#include <algorithm>
#include <vector>

namespace platform {

RectTransform& RectOf(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) {
        return *rect;
    }
    return *object.AddComponent<RectTransform>();
}

void PlaceFromTopLeft(RectTransform& rect, float x, float y, Vector2 size) {
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetSizeDelta(size);
    const Vector2 pivot = rect.pivot();
    // The anchored position places the pivot, so the pivot's distance from the top-left corner is
    // added and y is negated. For (10, 20), size 100 by 40 and a centred pivot the result is (60,
    // -40).
    rect.SetAnchoredPosition({x + pivot.x * size.x, -(y + (1.0f - pivot.y) * size.y)});
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    SetPlacement(anchoredPosition_, v);
    Apply();
}

namespace {

// Derived types match too, and a match is what makes the static_cast in parentRect valid.
bool IsRect(const Component& component) {
    return dynamic_cast<const RectTransform*>(&component) != nullptr;
}

}  // namespace

RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
    if (!parent) return nullptr;
    // The parent's first, as GetComponent finds it; asked for up the chain of every size.
    for (const auto& component : parent->components())
        if (component && RolesByType<bool, IsRect>(*component)) return static_cast<RectTransform*>(component.get());
    return nullptr;
}

Vector2 RectTransform::size() const {
    // Walk up to the root rectangle, then size each level from its parent on the way down. The
    // chain's storage is reused: layout groups ask for sizes often.
    thread_local std::vector<const RectTransform*> chain;
    // The storage outlives the call, so the previous chain must go first. SizeIn never calls
    // size(), so the loop below cannot disturb the chain it is reading.
    chain.clear();
    for (const RectTransform* r = this; r; r = r->parentRect()) {
        chain.push_back(r);
    }
    std::optional<Vector2> parentSize;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        parentSize = (*it)->SizeIn(parentSize);
    }
    // The chain holds at least this rectangle, so a size is present.
    return *parentSize;
}

Vector2 RectTransform::SizeIn(const std::optional<Vector2>& parentSize) const {
    // A root has nothing to stretch against, so its anchors are ignored.
    if (!parentSize) return sizeDelta_;
    // Anchors at 0.25 and 0.75 in a parent 400 wide, with a delta of 10, give a width of 210.
    return {(anchorMax_.x - anchorMin_.x) * parentSize->x + sizeDelta_.x, (anchorMax_.y - anchorMin_.y) * parentSize->y + sizeDelta_.y};
}

Rect RectTransform::RectIn(const std::optional<Vector2>& parentSize) const {
    const Vector2 s = SizeIn(parentSize);
    // The pivot is the local origin: size 100 by 40 with pivot (0.5, 0) starts at (-50, 0).
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Rect RectTransform::rect() const {
    const RectTransform* parent = parentRect();
    return RectIn(parent ? std::optional<Vector2>(parent->size()) : std::nullopt);
}

Rect RectTransform::worldRect() const {
    const Rect r = rect();
    const Affine2D toWorld = transform().localToWorld();
    // Starting from reversed extremes lets the first corner set both bounds. Under rotation the
    // box is larger than the rectangle: a square of side 10 turned by 45 degrees gives about 14.1
    // each way.
    Vector2 low{1e30f, 1e30f};
    Vector2 high{-1e30f, -1e30f};
    for (const Vector2 corner : {Vector2{r.x, r.y}, Vector2{r.x, r.yMax()}, Vector2{r.xMax(), r.y}, Vector2{r.xMax(), r.yMax()}}) {
        const Vector2 w = toWorld.Apply(Vector3(corner)).xy();
        low = {std::min(low.x, w.x), std::min(low.y, w.y)};
        high = {std::max(high.x, w.x), std::max(high.y, w.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Affine2D toWorld = transform().localToWorld();
    // The 2D transform yields only x and y, so all four corners take the object's own depth.
    const float z = transform().position().z;
    std::array<Vector3, 4> corners;
    const std::array<Vector2, 4> local{Vector2{r.x, r.y}, Vector2{r.x, r.yMax()}, Vector2{r.xMax(), r.yMax()}, Vector2{r.xMax(), r.y}};
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector2 w = toWorld.Apply(Vector3(local[i])).xy();
        corners[i] = {w.x, w.y, z};
    }
    return corners;
}

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x, anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 old = offsetMin();
    const Vector2 shift{v.x - old.x, v.y - old.y};
    SetSizeDelta({sizeDelta_.x - shift.x, sizeDelta_.y - shift.y});
    // The position moves by the share that holds the upper-right corner still. With size 100,
    // pivot 0.5 and position 0, raising the minimum from -50 to -30 gives size 80 and position 10,
    // so the maximum stays at 50.
    SetAnchoredPosition({anchoredPosition_.x + shift.x * (1.0f - pivot_.x), anchoredPosition_.y + shift.y * (1.0f - pivot_.y)});
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition_.x + sizeDelta_.x * (1.0f - pivot_.x), anchoredPosition_.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 old = offsetMax();
    const Vector2 shift{v.x - old.x, v.y - old.y};
    SetSizeDelta({sizeDelta_.x + shift.x, sizeDelta_.y + shift.y});
    // Here the lower-left corner stays, so the pivot's own share applies: moving the maximum from
    // 50 to 70 gives size 120 and position 10, with the minimum still at -50.
    SetAnchoredPosition({anchoredPosition_.x + shift.x * pivot_.x, anchoredPosition_.y + shift.y * pivot_.y});
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    // Testing in local space takes rotation and scale into account. Points on the edges count as
    // inside.
    const Vector2 local = transform().InverseTransformPoint(Vector3(world)).xy();
    const Rect r = rect();
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const RectTransform* parent = parentRect();
    // Without a parent rectangle the stretch term becomes zero, so the delta is the size itself,
    // as SizeIn treats a root.
    const Vector2 parentSize = parent ? parent->size() : Vector2{};
    Vector2 delta = sizeDelta_;
    if (axis == Axis::Horizontal) {
        // SizeIn solved for the delta: a width of 200 between anchors 0 and 1 in a parent 300 wide
        // needs -100.
        delta.x = size - (anchorMax_.x - anchorMin_.x) * parentSize.x;
    } else {
        delta.y = size - (anchorMax_.y - anchorMin_.y) * parentSize.y;
    }
    SetSizeDelta(delta);
}

void RectTransform::Apply() {
    // A root has no rectangle to be placed in and keeps its local position.
    if (const RectTransform* parent = parentRect()) {
        ApplyIn(parent->rect());
    }
}

void RectTransform::ApplyIn(const Rect& p) {
    // The reference point lies between the anchors at the pivot's fraction, measured from the
    // parent's pivot. For a centred parent 400 wide, p.x is -200; anchors 0 and 1 with pivot 0.5
    // give 0, to which the anchored position is added.
    const Vector2 reference{p.x + (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x) * p.width,
                            p.y + (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y) * p.height};
    const Vector3 old = transform().localPosition();
    const Vector3 placed{reference.x + anchoredPosition_.x, reference.y + anchoredPosition_.y, old.z};
    if (!(placed == old)) {
        transform().SetLocalPosition(placed);
    }
}

void RectTransform::ReadFields(const nlohmann::json& fields) {
    anchorMin_ = readVector2Field(fields, "anchorMin", anchorMin_);
    anchorMax_ = readVector2Field(fields, "anchorMax", anchorMax_);
    pivot_ = readVector2Field(fields, "pivot", pivot_);
    anchoredPosition_ = readVector2Field(fields, "anchoredPosition", anchoredPosition_);
    sizeDelta_ = readVector2Field(fields, "sizeDelta", sizeDelta_);
    // The values above are written directly, so one call reports them all together.
    PlacementChanged();
}

}  // namespace platform
