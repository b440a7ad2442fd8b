#include "platform/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace platform {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    for (const auto& bone : data_->bones()) bones_.push_back({&bone});
    slots_.resize(bones_.size());
    skin_ = data_->skins().empty() ? "default" : data_->skins().front();
    SetToSetupPose();
}

const Bone* Skeleton::FindBone(const std::string& name) const {
    const int32_t index = data_->FindBone(name);
    return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

bool Skeleton::SetSkin(const std::string& name) {
    if (!data_->HasSkin(name)) return false;
    skin_ = name;
    return true;
}

Slot* Skeleton::FindSlot(const std::string& name) {
    const int32_t index = data_->FindBone(name);
    return index < 0 ? nullptr : &slots_[static_cast<std::size_t>(index)];
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() { std::fill(slots_.begin(), slots_.end(), Slot{}); }

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones_) {
        bone.x = bone.data->x;
        bone.y = bone.data->y;
        bone.rotation = bone.data->rotation;
        bone.scale = bone.data->scale;
    }
    UpdateWorldTransform();
}

void Skeleton::Apply(const AnimationState& state) {
    for (const TrackEntryPtr& entry : state.tracks()) {
        if (!entry || entry->isEmptyAnimation()) continue;
        const float t = entry->animationTime();
        for (const BoneTimeline& timeline : entry->animation().bones) {
            Bone& bone = bones_[static_cast<std::size_t>(timeline.bone)];
            if (!timeline.translateX.empty()) {
                bone.x = bone.data->x + timeline.translateX.Evaluate(t);
                bone.y = bone.data->y + timeline.translateY.Evaluate(t);
            }
            if (!timeline.rotate.empty()) bone.rotation = bone.data->rotation + timeline.rotate.Evaluate(t);
            if (!timeline.scale.empty()) bone.scale = bone.data->scale * timeline.scale.Evaluate(t);
        }
    }
    UpdateWorldTransform();
}

void Skeleton::UpdateWorldTransform() {
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    // Parents come before their children, so one pass in order places every bone.
    for (Bone& bone : bones_) {
        if (bone.data->parent < 0) {
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            bone.worldRotation = bone.rotation;
            bone.worldScale = bone.scale;
            continue;
        }
        const Bone& parent = bones_[static_cast<std::size_t>(bone.data->parent)];
        const float c = std::cos(parent.worldRotation * kRadians), s = std::sin(parent.worldRotation * kRadians);
        bone.worldX = parent.worldX + (c * bone.x - s * bone.y) * parent.worldScale;
        bone.worldY = parent.worldY + (s * bone.x + c * bone.y) * parent.worldScale;
        bone.worldRotation = parent.worldRotation + bone.rotation;
        bone.worldScale = parent.worldScale * bone.scale;
    }
}

}  // namespace platform
