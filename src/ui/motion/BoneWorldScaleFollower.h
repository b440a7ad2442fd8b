#pragma once
// Gives a UI element the world scale of a skeleton bone (a badge that grows with an animated
// character). The bone is found again by name each frame, so a skeleton that is reloaded or
// replaced never leaves a stale bone behind.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

namespace platform {
class RectTransform;
class SkeletonGraphic;
}  // namespace platform

class BoneWorldScaleFollower : public platform::Component {
public:
    platform::ObjectRef<platform::RectTransform> targetRect;  // empty: the element of this object
    std::string boneName;
    platform::ObjectRef<platform::SkeletonGraphic> skeletonView;
    bool followSkeletonFlip = false;

    // Looks the bone up in the skeleton; false (and the error "Bone not found: " + name) when it
    // has none of that name.
    bool SetBone(const std::string& name);
    bool hasBone() const { return hasBone_; }

    // Fields: "targetRect", "skeletonView" (object paths), "boneName", "followSkeletonFlip".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::string targetPath_;
    std::string skeletonPath_;
    bool hasBone_ = false;
    bool ready_ = false;
    platform::Vector3 lastScale_ = platform::Vector3::One();
};
