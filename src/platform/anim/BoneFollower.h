#pragma once

#include <string>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"

namespace platform {

// Keeps its object on a bone of a skeleton (the one set, else the nearest among its parents),
// each late update: at the bone's position, optionally turned with it.
class BoneFollower : public Component {
public:
    void SetSkeleton(SkeletonPlayer* skeleton) { skeleton_ = ObjectRef<SkeletonPlayer>(skeleton); }
    const std::string& boneName() const { return boneName_; }
    void SetBoneName(std::string name) { boneName_ = std::move(name); }
    bool followBoneRotation = false;
    bool followZPosition = false;  // keep the skeleton's z rather than the follower's own

    // Moves onto the bone now; false when there is no such bone or skeleton.
    bool Follow();

    // Fields: "bone", "followBoneRotation", "followZPosition".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void LateUpdate() override { Follow(); }

private:
    ObjectRef<SkeletonPlayer> skeleton_;
    std::string boneName_;
};

}  // namespace platform
