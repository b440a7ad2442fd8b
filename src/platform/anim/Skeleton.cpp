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

namespace {

// Works out a pair of world values of every bone (its turn and scale, or its position): a root's
// are its local pair, a child's come from its parent's through child(bone, parent index, pair).
// Parents come before their children, so one pass in order reaches a bone after its parent. A
// bone's parent is most often the bone just before it (a chain): that pair is then still at hand,
// not read back from the bone just written.
template <float Bone::*Local1, float Bone::*Local2, float Bone::*World1, float Bone::*World2, class Child>
void PlaceDown(std::vector<Bone>& bones, const std::vector<int32_t>& parents, Child child) {
    float first = 0.0f, second = 0.0f;  // the last bone's pair
    for (std::size_t i = 0; i < bones.size(); ++i) {
        Bone& bone = bones[i];
        const int32_t parent = parents[i];
        if (parent < 0) {
            first = bone.*Local1;
            second = bone.*Local2;
        } else {
            if (static_cast<std::size_t>(parent) + 1 != i) {
                first = bones[static_cast<std::size_t>(parent)].*World1;
                second = bones[static_cast<std::size_t>(parent)].*World2;
            }
            child(bone, static_cast<std::size_t>(parent), first, second);
        }
        bone.*World1 = first;
        bone.*World2 = second;
    }
}

}  // namespace

void Skeleton::UpdateWorldTransform() {
    constexpr float kRadians = 3.14159265358979f / 180.0f;
    // Turns and scales go first, then the cosines and sines the positions need, in a pass where no
    // step waits on another, then the positions.
    PlaceDown<&Bone::rotation, &Bone::scale, &Bone::worldRotation, &Bone::worldScale>(
        bones_, parents_, [](const Bone& bone, std::size_t, float& rotation, float& scale) {
            rotation = rotation + bone.rotation;
            scale = scale * bone.scale;
        });
    // A parent's turn is worked out once for all its children, and again only when it changed.
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Turn& turn = turns_[i];
        const float degrees = bones_[i].worldRotation;
        if (turn.hasChildren && !(turn.degrees == degrees))
            turn = {degrees, std::cos(degrees * kRadians), std::sin(degrees * kRadians), true};
    }
    PlaceDown<&Bone::x, &Bone::y, &Bone::worldX, &Bone::worldY>(
        bones_, parents_, [this](const Bone& bone, std::size_t parent, float& x, float& y) {
            const Turn& turn = turns_[parent];
            const float parentScale = bones_[parent].worldScale;
            x = x + (turn.cos * bone.x - turn.sin * bone.y) * parentScale;
            y = y + (turn.sin * bone.x + turn.cos * bone.y) * parentScale;
        });
}

}  // namespace platform
