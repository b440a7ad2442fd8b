#pragma once
// A skeleton asset, in a small JSON format of ours:
//   { "bones": [ { "name": "root" }, { "name": "body", "parent": "root", "x": 0, "y": 0.2,
//                  "rotation": 0, "scale": 1, "length": 0.4 } ],
//     "skins": ["default", "lv2"],
//     "animations": [ { "name": "a_ready", "duration": 0.5,
//                       "events": [ { "time": 0.25, "name": "start" } ],
//                       "bones": { "body": { "translate": [[0, 0, 0], [0.5, 0, 0.3]],
//                                            "rotate": [[0, 0], [0.5, 30]], "scale": [[0, 1], [0.5, 1.2]] } } } ] }
// A bone's parent comes before it. Keys are [seconds, values...], linear between them.

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimatorController.h"

namespace platform {

struct BoneData {
    std::string name;
    int32_t parent = -1;  // index into the bones, -1 for a root bone
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scale = 1.0f, length = 0.3f;
};

struct BoneTimeline {
    int32_t bone = 0;
    AnimationCurve translateX, translateY, rotate, scale;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0.5f;
    std::vector<TimedEvent> events;  // sorted by time
    std::vector<BoneTimeline> bones;
};

class SkeletonData {
public:
    static constexpr std::size_t kMaxBones = 256;
    static constexpr std::size_t kMaxAnimations = 256;
    static constexpr std::size_t kMaxEntries = 1024;

    // Throws AnimationAssetError for malformed text or values out of range.
    static std::shared_ptr<SkeletonData> Parse(std::string name, const std::string& text);
    // A stand-in for a missing asset: one root bone, no animations.
    static std::shared_ptr<SkeletonData> Placeholder(std::string name);

    const std::string& name() const { return name_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<std::string>& skins() const { return skins_; }
    const std::vector<SkeletonAnimationData>& animations() const { return animations_; }
    const SkeletonAnimationData* FindAnimation(const std::string& name) const;
    int32_t FindBone(const std::string& name) const;  // -1 when absent
    bool HasSkin(const std::string& name) const;

private:
    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<std::string> skins_;
    std::vector<SkeletonAnimationData> animations_;
};

}  // namespace platform
