#include "platform/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace platform {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    for (const auto& bone : data_->bones()) bones_.push_back({&bone});
    slots_.resize(bones_.size());
    turns_.resize(bones_.size());
    for (const Bone& bone : bones_)
        if (bone.data->parent >= 0) turns_[static_cast<std::size_t>(bone.data->parent)].hasChildren = true;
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
    // Parents come before their children, so each pass in order reaches a bone after its parent.
    // Turns and scales go first: the cosines and sines a position needs then have a pass of
    // their own, with no step waiting on the one before.
    for (Bone& bone : bones_) {
        if (bone.data->parent < 0) {
            bone.worldRotation = bone.rotation;
            bone.worldScale = bone.scale;
        } else {
            const Bone& parent = bones_[static_cast<std::size_t>(bone.data->parent)];
            bone.worldRotation = parent.worldRotation + bone.rotation;
            bone.worldScale = parent.worldScale * bone.scale;
        }
    }
    // A parent's turn is worked out once for all its children, and again only when it changed.
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Turn& turn = turns_[i];
        const float degrees = bones_[i].worldRotation;
        if (turn.hasChildren && !(turn.degrees == degrees))
            turn = {degrees, std::cos(degrees * kRadians), std::sin(degrees * kRadians), true};
    }
    for (Bone& bone : bones_) {
        if (bone.data->parent < 0) {
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        const Bone& parent = bones_[static_cast<std::size_t>(bone.data->parent)];
        const Turn& turn = turns_[static_cast<std::size_t>(bone.data->parent)];
        bone.worldX = parent.worldX + (turn.cos * bone.x - turn.sin * bone.y) * parent.worldScale;
        bone.worldY = parent.worldY + (turn.sin * bone.x + turn.cos * bone.y) * parent.worldScale;
    }
}

}  // namespace platform
