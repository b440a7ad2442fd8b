/*
 * Keeps an item's box and answers position and hit questions, partly from the live transform and
 * partly from boxBounds, the snapshot that SetCollider2D takes.
 */
#include "world/mapitems/MapItemBase.h"

#include "platform/core/GameObject.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/components/Camera.h"

// Measured from the live collider, not the snapshot; an item without a box counts as 1 unit high.
float MapItemBase::Height() const {
    const auto* collider = box.Get();
    return collider ? collider->bounds().size().y : 1.0f;
}

void MapItemBase::SetPosition(platform::Vector3 position) {
    transform().SetPosition(position);
}

platform::Vector3 MapItemBase::GetItemPosition() const {
    return transform().position();
}

platform::Vector3 MapItemBase::GetBoxTopCenterPosition() const {
    if (!box) return transform().position();
    return {boxBounds.center.x, boxBounds.max().y, transform().position().z};
}

bool MapItemBase::IsInteractWithPoint(platform::Vector2 point, platform::Camera* townCam) const {
    if (!box || !townCam) return false;
    return boxBounds.Contains2D(townCam->ScreenToWorldPoint({point.x, point.y, 0.0f}).xy());
}

void MapItemBase::SetClickable(bool active) {
    SetActive(active);
    if (auto* collider = box.Get()) collider->SetEnabled(active);
}

void MapItemBase::SetVisible(bool visible) {
    gameObject()->SetActive(visible);
}

void MapItemBase::PlayAnimation(const std::string&, Completion complete) {
    if (complete) complete();
}

// The offset is reset before the bounds are read, so the snapshot holds the box without an offset;
// the collider then stays off until SetClickable(true).
void MapItemBase::SetCollider2D(platform::BoxCollider2D* collider) {
    box = collider;
    if (!collider) return;
    collider->SetOffset({});
    boxBounds = collider->bounds();
    collider->SetEnabled(false);
}
