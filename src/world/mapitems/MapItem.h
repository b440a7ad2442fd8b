#pragma once
// The map item kinds: a plain sprite (MapItem), a box that opens (MapBox), a skeletal figure
// (MapSkeleton), a gas cloud (MapGas) and an invisible placeholder (MapDummy).

#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/routine/Routine.h"
#include "world/clickable/CullingObject.h"
#include "world/mapitems/MapItemBase.h"

#include <string>

// A sprite from the game's art, with an animator for its appear and breath states.
class MapItem final : public MapItemBase {
public:
    static constexpr const char* kAppear = "appear";
    static constexpr const char* kBreath = "breath";

    void OnInit() override;
    void LoadRes(const std::string& resName, bool flipX) override;
    void PlayAnimation(const std::string& animationName, Completion complete) override;
    void SetColor(platform::Color color) override;
    platform::Color GetColor() const override;
    bool IsEnable() const override;
    platform::SpriteRenderer* sprite() const { return sprite_.Get(); }

private:
    void AddBox();
    platform::Routine PlayOnce(std::string name, Completion complete);

    platform::ObjectRef<platform::SpriteRenderer> sprite_;
    platform::ObjectRef<platform::Animator> animator;
    std::string requestedLook_;
};

// What boxes and skeletal figures share: a skeletal look copied under the mesh slot when it has
// loaded, its box, its tint, an animation asked for while loading, and pausing off screen.
class SkeletalMapItem : public MapItemBase, public ICullingObject {
public:
    platform::SkeletonAnimation* mesh() const { return mesh_.Get(); }
    bool loading() const { return isLoading; }

    void OnCulling(bool isCulling) override;
    void SetColor(platform::Color color) override;
    platform::Color GetColor() const override;
    bool IsEnable() const override;

    // Fields: those of every clickable, "meshSlot" (a link).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    // Loads the look from the named template; layer: the scene layer the copy goes on (empty
    // keeps its own).
    void LoadLook(const std::string& templateName, bool flipX, const std::string& layer);
    // Plays the animation now that the look is there.
    virtual void PlayLoaded(const std::string& animationName) = 0;
    // Listens for the first completion the test accepts: it stops listening and runs the
    // stored callback once.
    void CompleteWhen(std::function<bool(const std::string& animationName)> accepts);
    void RunCompletion();
    void OnInit() override;

    std::string meshSlot;
    platform::ObjectRef<platform::SkeletonAnimation> mesh_;
    bool isLoading = false;
    std::string delayedAnimationName;
    Completion onAnimationComplete;

private:
    void StopListening();

    platform::ObjectRef<platform::GameObject> slot_;
    uint64_t listener_ = 0;
    bool listening_ = false;
};

class MapBox final : public SkeletalMapItem {
public:
    // The one box skeleton that every box shows.
    static constexpr const char* kBoxSkeleton = "town_box_skeleton";

    void OnInit() override;
    void LoadRes(const std::string& resName, bool flipX) override;
    void PlayAnimation(const std::string& animationName, Completion complete) override;

protected:
    void PlayLoaded(const std::string& animationName) override;
};

class MapSkeleton final : public SkeletalMapItem {
public:
    void OnInit() override;
    void LoadRes(const std::string& skeltonResName, bool flipX) override;
    void PlayAnimation(const std::string& animationName, Completion complete) override;

protected:
    void PlayLoaded(const std::string& animationName) override;

private:
    bool hasAniamtionCompleteCalled = true;
};

// A gas cloud: the effect "fx_badgas" under its effect slot; it appears in 4 seconds and
// dissolves in 5.
class MapGas final : public MapItemBase {
public:
    static constexpr const char* kEffect = "fx_badgas";

    void OnInit() override;
    void PlayAnimation(const std::string& animationName, Completion complete) override;
    platform::GameObject* effect() const { return effect_.Get(); }

    // Fields: those of every clickable, "fx_slot" (a link).
    void ReadFields(const nlohmann::json& fields) override;

private:
    std::string fxSlotLink;
    platform::ObjectRef<platform::GameObject> effect_;
};

// An invisible placeholder: no look and no box of its own.
class MapDummy final : public MapItemBase {
public:
    void OnInit() override;
    bool IsEnable() const override;
};
