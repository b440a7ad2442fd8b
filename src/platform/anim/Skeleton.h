#pragma once
// The posed bones of a skeleton: setup pose from its data, animated by the tracks of an
// animation state (later tracks over earlier ones), with bone positions in the skeleton's space.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Vector.h"
#include "platform/render/Geometry.h"

namespace platform {

struct Bone {
    const BoneData* data = nullptr;
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scale = 1.0f;  // local pose
    float worldX = 0.0f, worldY = 0.0f, worldRotation = 0.0f, worldScale = 1.0f;

    const std::string& name() const { return data->name; }
    Vector2 worldPosition() const { return {worldX, worldY}; }
};

// What the drawing of a bone shows besides its pose: a colour (alpha included) and whether it is
// drawn at all. Animations do not change slots; code does (a fade, a hidden part). The setup
// pose of every slot is white and drawn.
struct Slot {
    Color color;
    bool visible = true;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::vector<Bone>& bones() const { return bones_; }
    const Bone* FindBone(const std::string& name) const;

    const std::string& skin() const { return skin_; }
    // False (and the skin stays) for a skin the data does not have.
    bool SetSkin(const std::string& name);

    // The bone of that name's slot, or null.
    Slot* FindSlot(const std::string& bone);
    const std::vector<Slot>& slots() const { return slots_; }

    // Bones and slots.
    void SetToSetupPose();
    void SetBonesToSetupPose();
    // The slots only: the bones keep their pose.
    void SetSlotsToSetupPose();
    // Poses the bones from the tracks' current entries, then places them.
    void Apply(const AnimationState& state);
    void UpdateWorldTransform();

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;  // one per bone, in bone order
    std::string skin_;
    // Each parent bone's world turn and its cosine and sine, kept while the turn stays.
    struct Turn {
        float degrees = std::numeric_limits<float>::quiet_NaN();
        float cos = 1.0f, sin = 0.0f;
        bool hasChildren = false;
    };
    std::vector<Turn> turns_;
    std::vector<int32_t> parents_;  // each bone's parent index, -1 for a root, kept at hand
};

}  // namespace platform
