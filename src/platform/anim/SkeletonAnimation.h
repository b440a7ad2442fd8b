#pragma once
// Skeletal animation components. SkeletonPlayer holds the skeleton, its animation state and
// its drawing; SkeletonAnimation is the world form and SkeletonGraphic the form placed among
// UI graphics (drawn on the "UI" layer). Both give the same state, tracks and callbacks.
// The skeleton is drawn through the object's mesh renderer as labelled placeholder quads: one
// per bone, the first labelled with track 0's animation (and the skin when not "default").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/core/Component.h"

namespace platform {

class MeshRenderer;
class Sprite;

class SkeletonPlayer : public Component {
public:
    SkeletonPlayer() = default;
    SkeletonPlayer(const SkeletonPlayer& other);  // a copy starts over from the same data

    // Uses the skeleton (null: a placeholder skeleton); the state and pose start afresh.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    bool valid() const { return skeleton_ != nullptr; }
    // Loads the skeleton the fields name and plays their start animation, now rather than when
    // the object wakes (an owner that wakes first may need it ready); once only.
    void Initialize();
    Skeleton& skeleton() { return *skeleton_; }
    platform::AnimationState& state() { return *state_; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    bool unscaledTime() const { return unscaledTime_; }
    void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    // A skin the data lacks keeps the current one, with one warning.
    void SetSkin(const std::string& name);
    // A debug setting: placeholder skeletons print their animation's name (and skin) over their
    // first bone. Off, they show their pictures only.
    static void SetDebugLabels(bool shown) { debugLabels_ = shown; }
    static bool DebugLabels() { return debugLabels_; }
    void SetToSetupPose();
    // The slots' colours and visibility back to the setup pose; the bones keep theirs.
    void SetSlotsToSetupPose();
    // Advances the state by dt and redraws at once (Update(0) applies a change now).
    void Update(float dt);

    // Fields: "skeleton" (a name looked up through the content source, or the data itself),
    // "animation" and "loop" (played on track 0 at Awake), "skin", "timeScale", "unscaledTime".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Update() override;
    virtual void Prepare(MeshRenderer& /*renderer*/) {}

private:
    static inline bool debugLabels_ = false;
    void Redraw();

    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<platform::AnimationState> state_;
    std::string pendingSkeleton_;
    std::string pendingInline_;  // a skeleton written into the fields, read at Awake
    std::string startAnimation_;
    bool startLoop_ = false;
    std::string startSkin_;
    float timeScale_ = 1.0f;
    bool unscaledTime_ = false;
    // What Redraw keeps between frames: the sprite of each bone and the first quad's label.
    std::vector<std::shared_ptr<const Sprite>> boneSprites_;
    const SkeletonData* spritesData_ = nullptr;
    uint64_t spritesGeneration_ = 0;
    std::string label_;
    std::string labelAnimation_;
    std::string labelSkin_;
    bool initialized_ = false;
};

class SkeletonAnimation : public SkeletonPlayer {};

class SkeletonGraphic : public SkeletonPlayer {
protected:
    void Prepare(MeshRenderer& renderer) override;
};

}  // namespace platform
