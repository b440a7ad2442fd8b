/*
 * Builds the wanted position in kept_ and writes it whole, so an axis that is not followed holds
 * its last kept value even if something else moved the object. SetPosition and Awake fill the same
 * kept_.
 */
#include "ui/motion/PositionFollower.h"

#include "platform/core/SceneFields.h"
#include "ui/SceneRef.h"

void PositionFollower::SetTarget(platform::GameObject* element) {
    target = element;
    if (element) valid_ = true;
}

void PositionFollower::SetPosition(platform::Vector3 position) {
    kept_ = position;
    transform().SetPosition(position);
}

// With only y followed, kept_ (1, 2, 3) and a target at (5, 6, 7) give (1, 6, 3).
void PositionFollower::Step() {
    platform::GameObject* followed = target.Get();
    // valid_ is never cleared, so after SetTarget(nullptr) it is the empty reference that stops
    // the following.
    if (!valid_ || !followed) return;
    const platform::Vector3 at = useLocalPosition ? followed->transform().localPosition() : followed->transform().position();
    if (followXPosition) kept_.x = at.x;
    if (followYPosition) kept_.y = at.y;
    if (followZPosition) kept_.z = at.z;
    if (useLocalPosition)
        transform().SetLocalPosition(kept_);
    else
        transform().SetPosition(kept_);
}

// Only the path is stored here; Awake resolves it, so a later read does not change the target.
void PositionFollower::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    targetPath_ = platform::readSceneField(fields, "target", targetPath_);
    followXPosition = platform::readSceneField(fields, "followXPosition", followXPosition);
    followYPosition = platform::readSceneField(fields, "followYPosition", followYPosition);
    followZPosition = platform::readSceneField(fields, "followZPosition", followZPosition);
    useLocalPosition = platform::readSceneField(fields, "useLocalPosition", useLocalPosition);
}

void PositionFollower::Awake() {
    kept_ = transform().position();
    if (!targetPath_.empty()) SetTarget(FindSceneObject(*this, targetPath_));
}
