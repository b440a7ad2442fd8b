/*
 * Copies the world scale of a skeleton bone onto a UI element in LateUpdate. ReadFields stores
 * paths and the bone name, and Awake resolves them and sets ready_, without which LateUpdate does
 * nothing. hasBone_ falls when the bone is missing, which sends the next LateUpdate through
 * SetBone again.
 */
#include "ui/motion/BoneWorldScaleFollower.h"

#include "app/root/Log.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/SceneFields.h"
#include "platform/ui/RectTransform.h"
#include "ui/SceneRef.h"

namespace {

const platform::Bone* FindBone(platform::SkeletonGraphic* view, const std::string& name) {
    return view && view->valid() ? view->skeleton().FindBone(name) : nullptr;
}

}  // namespace

bool BoneWorldScaleFollower::SetBone(const std::string& name) {
    hasBone_ = FindBone(skeletonView.Get(), name) != nullptr;
    if (!hasBone_) {
        Log::LogError("Bone not found: " + name);
        return false;
    }
    // Stored on success alone: after a failed call LateUpdate goes back to looking for the
    // previous name.
    boneName = name;
    return true;
}

void BoneWorldScaleFollower::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    targetPath_ = platform::readSceneField(fields, "targetRect", targetPath_);
    skeletonPath_ = platform::readSceneField(fields, "skeletonView", skeletonPath_);
    boneName = platform::readSceneField(fields, "boneName", boneName);
    followSkeletonFlip = platform::readSceneField(fields, "followSkeletonFlip", followSkeletonFlip);
}

void BoneWorldScaleFollower::Awake() {
    if (!targetPath_.empty()) targetRect = FindSceneComponent<platform::RectTransform>(*this, targetPath_);
    if (!skeletonPath_.empty()) skeletonView = FindSceneComponent<platform::SkeletonGraphic>(*this, skeletonPath_);
    if (!targetRect) targetRect = GetComponent<platform::RectTransform>();
    if (!hasBone_ && !boneName.empty()) SetBone(boneName);
    // The bone need not exist yet, since LateUpdate keeps looking for it.
    ready_ = targetRect && skeletonView && !boneName.empty();
}

void BoneWorldScaleFollower::LateUpdate() {
    if (!ready_) return;
    if (!hasBone_ && (boneName.empty() || !SetBone(boneName))) return;
    const platform::Bone* bone = FindBone(skeletonView.Get(), boneName);
    platform::RectTransform* target = targetRect.Get();
    if (!bone) {
        hasBone_ = false;  // the skeleton went or changed: look again next frame
        return;
    }
    if (!target) return;
    // A bone scale of 1.5 gives x = -1.5 and y = 1.5 with followSkeletonFlip, which mirrors the
    // element, and 1.5 for both without it.
    lastScale_ = {followSkeletonFlip ? -bone->worldScale : bone->worldScale, bone->worldScale, 1.0f};
    target->transform().SetLocalScale(lastScale_);
}
