/*
 * Places the object on a named skeleton bone, converting the bone's position and rotation through
 * the skeleton holder's transform.
 */
#include "platform/anim/BoneFollower.h"

#include <nlohmann/json.hpp>

namespace platform {

void BoneFollower::ReadFields(const nlohmann::json& fields) {
    boneName_ = fields.value("bone", boneName_);
    followBoneRotation = fields.value("followBoneRotation", followBoneRotation);
    followZPosition = fields.value("followZPosition", followZPosition);
}

bool BoneFollower::Follow() {
    SkeletonPlayer* skeleton = skeleton_.Get();
    // The search starts at the parent, skipping the object itself, and is repeated on each call,
    // so moving the object under another skeleton takes effect.
    if (!skeleton && gameObject())
        for (GameObject* o = gameObject()->parent(); o && !skeleton; o = o->parent()) skeleton = o->GetComponent<SkeletonPlayer>();
    if (!skeleton || !skeleton->valid()) return false;
    const Bone* bone = skeleton->skeleton().FindBone(boneName_);
    if (!bone) return false;
    const Transform& holder = skeleton->transform();
    Vector3 world = holder.TransformPoint(Vector3(bone->worldPosition()));
    world.z = followZPosition ? holder.position().z : transform().position().z;
    transform().SetPosition(world);
    // Rotations add: a holder at 30 and a bone at 45 give 75.
    if (followBoneRotation) transform().SetRotation(holder.rotation() + bone->worldRotation);
    return true;
}

}  // namespace platform
