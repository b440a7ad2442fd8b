/*
 * Turns the JSON text of a skeleton into bones, skins and animations, and finds them by name with
 * linear scans. Parse stores the bones first, because parents and bone timelines are resolved to
 * indexes through FindBone against what is already stored. Each key list of a timeline goes
 * through Curves, which splits it into one time-sorted curve per value. A broken rule throws, so a
 * caller of Parse gets complete data or an exception.
 */
#include "platform/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/anim/AssetJson.h"

namespace platform {

namespace {

using nlohmann::json;

using assetjson::List;
using assetjson::Number;

float Field(const json& object, const char* key, float fallback) {
    return object.contains(key) ? Number(object[key], key) : fallback;
}

// Keys [t, v1, v2...]: one curve per value.
std::vector<AnimationCurve> Curves(const json& keys, std::size_t values) {
    // Splits each key across the curves, which share its time. For two values, [[0, 0, 0], [0.5,
    // 0, 0.3]] gives (0, 0), (0.5, 0) in curves[0] and (0, 0), (0.5, 0.3) in curves[1]. An empty
    // list gives curves without keys.
    std::vector<AnimationCurve> curves(values);
    if (!keys.is_array() || keys.size() > SkeletonData::kMaxEntries) throw AnimationAssetError("bad key list");
    for (const auto& key : keys) {
        if (!key.is_array() || key.size() != values + 1) throw AnimationAssetError("a key has the wrong length");
        const float t = Number(key[0], "a key time");
        if (t < 0.0f) throw AnimationAssetError("a key time is negative");
        for (std::size_t i = 0; i < values; ++i) curves[i].keys.emplace_back(t, Number(key[i + 1], "a key value"));
    }
    // The file may list keys in any order. The stable sort leaves keys of equal time as written.
    for (auto& curve : curves)
        std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return curves;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Placeholder(std::string name) {
    auto data = std::make_shared<SkeletonData>();
    data->name_ = std::move(name);
    data->bones_.push_back({"root", -1});
    data->skins_.push_back("default");
    return data;
}

// The pointer leads into animations_, so it is good only while this SkeletonData lives.
const SkeletonAnimationData* SkeletonData::FindAnimation(const std::string& name) const {
    for (const auto& animation : animations_)
        if (animation.name == name) return &animation;
    return nullptr;
}

int32_t SkeletonData::FindBone(const std::string& name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int32_t>(i);
    return -1;
}

bool SkeletonData::HasSkin(const std::string& name) const {
    return std::find(skins_.begin(), skins_.end(), name) != skins_.end();
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string name, const std::string& text) {
    const json doc = json::parse(text, nullptr, false);
    // The parse call above has exceptions turned off and reports bad text as a discarded value.
    // The message reads name before it is moved into the data below.
    if (doc.is_discarded() || !doc.is_object()) throw AnimationAssetError("skeleton " + name + " is not a JSON object");
    auto data = std::make_shared<SkeletonData>();
    data->name_ = std::move(name);
    try {
        for (const auto& entry : List(doc, "bones", kMaxBones)) {
            BoneData bone;
            bone.name = entry.at("name").get<std::string>();
            if (data->FindBone(bone.name) >= 0) throw AnimationAssetError("bone " + bone.name + " is named twice");
            if (entry.contains("parent")) {
                // Only earlier bones are stored at this point, so a parent's index is smaller than
                // its child's. A bone can't be its own parent, and the links can't form a cycle.
                bone.parent = data->FindBone(entry["parent"].get<std::string>());
                if (bone.parent < 0) throw AnimationAssetError("the parent of bone " + bone.name + " does not come before it");
            }
            bone.x = Field(entry, "x", 0.0f);
            bone.y = Field(entry, "y", 0.0f);
            bone.rotation = Field(entry, "rotation", 0.0f);
            bone.scale = Field(entry, "scale", 1.0f);
            bone.length = Field(entry, "length", bone.length);
            data->bones_.push_back(std::move(bone));
        }
        // Gives the data at least one bone even when the text lists none.
        if (data->bones_.empty()) data->bones_.push_back({"root", -1});
        for (const auto& skin : List(doc, "skins", kMaxEntries)) data->skins_.push_back(skin.get<std::string>());
        if (data->skins_.empty()) data->skins_.push_back("default");
        for (const auto& entry : List(doc, "animations", kMaxAnimations)) {
            SkeletonAnimationData animation;
            animation.name = entry.at("name").get<std::string>();
            if (data->FindAnimation(animation.name)) throw AnimationAssetError("animation " + animation.name + " is named twice");
            animation.duration = Field(entry, "duration", animation.duration);
            // Written as a negation so that a NaN would be refused as well.
            if (!(animation.duration >= 0.0f)) throw AnimationAssetError("animation " + animation.name + " has a negative duration");
            for (const auto& event : List(entry, "events", kMaxEntries))
                animation.events.push_back({Number(event.at("time"), "an event time"), event.at("name").get<std::string>()});
            // Events with the same time stay in the order of the file.
            std::stable_sort(animation.events.begin(), animation.events.end(),
                             [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
            if (auto bones = entry.find("bones"); bones != entry.end()) {
                if (!bones->is_object() || bones->size() > kMaxBones) throw AnimationAssetError("bad \"bones\" of " + animation.name);
                // The JSON library keeps object keys sorted, so timelines come in order of bone
                // name, not of bone index; t.bone ties each to its bone.
                for (const auto& [boneName, timeline] : bones->items()) {
                    BoneTimeline t;
                    t.bone = data->FindBone(boneName);
                    if (t.bone < 0) throw AnimationAssetError("animation " + animation.name + " moves unknown bone " + boneName);
                    if (timeline.contains("translate")) {
                        auto c = Curves(timeline["translate"], 2);
                        t.translateX = std::move(c[0]);
                        t.translateY = std::move(c[1]);
                    }
                    // Curves returns exactly as many curves as asked for, so [0] exists even for
                    // an empty key list. A track the timeline lacks keeps its empty curve.
                    if (timeline.contains("rotate")) t.rotate = std::move(Curves(timeline["rotate"], 1)[0]);
                    if (timeline.contains("scale")) t.scale = std::move(Curves(timeline["scale"], 1)[0]);
                    animation.bones.push_back(std::move(t));
                }
            }
            data->animations_.push_back(std::move(animation));
        }
    } catch (const json::exception& error) {
        // Missing names and values of the wrong type arrive here from at() and get(), and leave as
        // the one error type callers expect, with the skeleton's name added.
        throw AnimationAssetError("skeleton " + data->name_ + ": " + error.what());
    }
    return data;
}

}  // namespace platform
