/*
 * Works on differences rather than positions: Arm records where the target is, and each Step adds
 * the change since that record to the object's own position. Target and object are both read in
 * the space chosen by useLocalPosition, so switching it while armed would compare readings from
 * two spaces.
 */
#include "ui/motion/PositionDeltaTracker.h"

#include "platform/core/SceneFields.h"
#include "ui/SceneRef.h"

void PositionDeltaTracker::TrackTarget(platform::GameObject* element) {
    target_ = element;
    Arm();
}

platform::Vector3 PositionDeltaTracker::PositionOf(const platform::GameObject& object) const {
    return useLocalPosition ? object.transform().localPosition() : object.transform().position();
}

// Without a target the old reading and valid_ stay as they were; Step's own null check then keeps
// the object still.
void PositionDeltaTracker::Arm() {
    const platform::GameObject* tracked = target_.Get();
    if (!tracked) return;
    valid_ = true;
    previous_ = PositionOf(*tracked);
}

void PositionDeltaTracker::Step() {
    const platform::GameObject* tracked = target_.Get();
    if (!valid_ || !tracked) return;
    const platform::Vector3 reading = PositionOf(*tracked);
    const platform::Vector3 delta{trackX ? reading.x - previous_.x : 0.0f, trackY ? reading.y - previous_.y : 0.0f,
                                  trackZ ? reading.z - previous_.z : 0.0f};
    // The squared length is compared, so the limit is a distance of 0.00001. The stored reading is
    // left alone on return, so slow drift adds up: at 0.000004 per frame, the third frame reaches
    // 0.000012 and is applied.
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z < 1e-10f) return;
    if (trackX) previous_.x = reading.x;
    if (trackY) previous_.y = reading.y;
    if (trackZ) previous_.z = reading.z;
    const platform::Vector3 own = useLocalPosition ? transform().localPosition() : transform().position();
    const platform::Vector3 moved{own.x + delta.x, own.y + delta.y, own.z + delta.z};
    if (useLocalPosition)
        transform().SetLocalPosition(moved);
    else
        transform().SetPosition(moved);
}

void PositionDeltaTracker::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    targetPath_ = platform::readSceneField(fields, "target", targetPath_);
    trackX = platform::readSceneField(fields, "trackX", trackX);
    trackY = platform::readSceneField(fields, "trackY", trackY);
    trackZ = platform::readSceneField(fields, "trackZ", trackZ);
    useLocalPosition = platform::readSceneField(fields, "useLocalPosition", useLocalPosition);
}

// Resolves the path without arming; OnEnable or TrackTarget takes the first reading.
void PositionDeltaTracker::Awake() {
    if (!targetPath_.empty()) target_ = FindSceneObject(*this, targetPath_);
}
