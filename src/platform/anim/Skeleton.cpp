#include "platform/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace platform {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    for (const auto& bone : data_->bones()) bones_.push_back({&bone});
    slots_.resize(bones_.size());
    turns_.resize(bones_.size());
    for (const Bone& bone : bones_) {
        parents_.push_back(bone.data->parent);
        if (bone.data->parent >= 0) turns_[static_cast<std::size_t>(bone.data->parent)].hasChildren = true;
    }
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
    // Turns and scales go first, then the cosines and sines the positions need, in a pass where no
    // step waits on another, then the positions. A bone's parent is most often the bone just
    // before it (a chain): its world values are then still at hand, not read back.
    const std::size_t count = bones_.size();
    float rotation = 0.0f, scale = 1.0f;  // the last bone's world turn and scale
    for (std::size_t i = 0; i < count; ++i) {
        Bone& bone = bones_[i];
        const int32_t parent = parents_[i];
        if (parent < 0) {
            rotation = bone.rotation;
            scale = bone.scale;
        } else {
            if (static_cast<std::size_t>(parent) + 1 != i) {
                rotation = bones_[static_cast<std::size_t>(parent)].worldRotation;
                scale = bones_[static_cast<std::size_t>(parent)].worldScale;
            }
            rotation = rotation + bone.rotation;
            scale = scale * bone.scale;
        }
        bone.worldRotation = rotation;
        bone.worldScale = scale;
    }
    // A parent's turn is worked out once for all its children, and again only when it changed.
    for (std::size_t i = 0; i < count; ++i) {
        Turn& turn = turns_[i];
        const float degrees = bones_[i].worldRotation;
        if (turn.hasChildren && !(turn.degrees == degrees))
            turn = {degrees, std::cos(degrees * kRadians), std::sin(degrees * kRadians), true};
    }
    float x = 0.0f, y = 0.0f;  // the last bone's world position
    for (std::size_t i = 0; i < count; ++i) {
        Bone& bone = bones_[i];
        const int32_t parentIndex = parents_[i];
        if (parentIndex < 0) {
            x = bone.x;
            y = bone.y;
        } else {
            const Bone& parent = bones_[static_cast<std::size_t>(parentIndex)];
            if (static_cast<std::size_t>(parentIndex) + 1 != i) {
                x = parent.worldX;
                y = parent.worldY;
            }
            const Turn& turn = turns_[static_cast<std::size_t>(parentIndex)];
            x = x + (turn.cos * bone.x - turn.sin * bone.y) * parent.worldScale;
            y = y + (turn.sin * bone.x + turn.cos * bone.y) * parent.worldScale;
        }
        bone.worldX = x;
        bone.worldY = y;
    }
}

}  // namespace platform
