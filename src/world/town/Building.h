#pragma once
// A town building: a clickable world object drawn by the skeletal animation on its child "mesh",
// whose box (on the same child) decides whether pointer events reach it. Scripts move it through
// its states (locked, unlocked, active), which set its animation, tint, outline and whether it
// is interactable; off screen its animation and its mist freeze.

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Vector.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/components/Camera.h"
#include "world/clickable/CullingObject.h"
#include "world/clickable/ObjectClickable.h"
#include "world/town/OutlineSwitch.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>



// The ids of the town's buildings.
enum class BuildingID : int32_t {
    ChapterBuilding_1 = 1,
    ChapterBuilding_2 = 2,
    ChapterBuilding_3 = 3,
    ChapterBuilding_4 = 4,
    ChapterBuilding_5 = 5,
    ChapterBuilding_6 = 6,
    ChapterBuilding_7 = 7,
    ChapterBuilding_8 = 8,
    ChapterBuilding_9 = 9,
    ChapterBuilding_10 = 10,
    ChapterBuilding_11 = 11,
    ChapterBuilding_12 = 12,
    ChapterBuildingCount = 13,
    Airship = 10001,
    Totem = 10002,
};

class Building : public ObjectClickable, public ICullingObject {
public:
    enum class BuildingState : int32_t { None = 0, Locked = 1, Unlocked = 2, Actived = 3 };

    // The animation of each state.
    static const std::array<std::string, 4> stateAnimations;

    Building();
    Building(const Building& other);

    int32_t id = 0;

    virtual void SetBuidlingState(int32_t stateId, bool instant);
    BuildingState State() const { return state; }
    platform::Vector3 GetPosition() const;
    platform::Vector2 GetBuildingSize() const { return boundsSize; }
    bool IsInteractWithPoint(platform::Vector2 point, platform::Camera* townCam) const;
    void OnCulling(bool isCulling) override;
    platform::SkeletonAnimation* MeshSkeleton() const { return mesh.Get(); }
    bool freeze() const { return isFreeze; }
    void SetFreeze(bool value);
    bool Clickable() const;
    void SetClickable(bool clickable);
    void SetMistNode(platform::GameObject* node);
    bool IsUnlocked() const;
    bool SafeSetAnimation(const std::string& animationName, bool loop, bool setupPose);
    void SetOutlineEnable(bool enable);
    bool OutlineEnabled() const;

    platform::GameObject* fxSlot() const { return fxSlot_.Get(); }
    platform::GameObject* mistSlot() const { return mistSlot_.Get(); }
    platform::GameObject* indicatorTopSlot() const { return indicatorTopSlot_.Get(); }
    platform::GameObject* fxUnlockSlot() const { return fxUnlockSlot_.Get(); }
    void SetFxSlot(platform::GameObject* o) { fxSlot_ = o; }
    void SetMistSlot(platform::GameObject* o) { mistSlot_ = o; }
    void SetIndicatorTopSlot(platform::GameObject* o) { indicatorTopSlot_ = o; }
    void SetFxUnlockSlot(platform::GameObject* o) { fxUnlockSlot_ = o; }

    void SetColor(platform::Color color) override;
    platform::Color GetColor() const override;
    bool IsEnable() const override;

    // Fields: those of every clickable, "id", and the links "fxSlot", "mistSlot",
    // "indicatorTopSlot", "fxUnlockSlot".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    virtual void Init();
    virtual void SetAnimationEnable(bool enable);

    bool isFreeze = true;

private:
    std::string links_[4];
    platform::ObjectRef<platform::GameObject> fxSlot_, mistSlot_, indicatorTopSlot_, fxUnlockSlot_;
    platform::ObjectRef<platform::BoxCollider2D> box;
    platform::ObjectRef<platform::SkeletonAnimation> mesh;
    BuildingState state = BuildingState::None;
    platform::ObjectRef<platform::GameObject> mist;
    std::vector<platform::ObjectRef<platform::SkeletonAnimation>> mistSkels;
    platform::Vector2 boundsSize;
    platform::ObjectRef<OutlineSwitch> outline;
};

// The airship: it animates and stays interactable in every state.
class Airship final : public Building {
public:
    void SetBuidlingState(int32_t stateId, bool instant) override;
    // Clicks itself as a left-button click of the event system would.
    void SimulateClick();
};
