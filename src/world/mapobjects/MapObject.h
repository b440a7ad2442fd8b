#pragma once
// The town's small animated decorations that live on their own: crows that fly along a drawn
// path and fly again after a pause, and leaves that sway with a pause between sways. Each pauses
// its animation while it is out of every camera's view.

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Component.h"
#include "platform/tween/PathCreator.h"
#include "world/clickable/CullingObject.h"

#include <array>
#include <cstdint>
#include <string>

namespace MapObjects {

class MapObject : public platform::Component, public ICullingObject {
public:
    void OnCulling(bool isCulling) override;
    platform::SkeletonAnimation* skeleton() const { return skeleton_.Get(); }

    // Fields: "skeleton" (a link; else the first skeleton among the children).
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override { Init(); }
    virtual void Init();
    void SetAnimationOn(bool on);

    platform::ObjectRef<platform::SkeletonAnimation> skeleton_;

private:
    std::string skeletonLink_;
};

class Crow final : public MapObject {
public:
    enum class FlyState : int32_t { Idle = 0, Fly = 1, TurnEnd = 2 };
    enum class Direction : int32_t { Left = 0, Right = 1 };

    void DoFly();
    void Stop();
    void Reset();
    void SetState(FlyState newState);
    void SyncDiretion(Direction dir);
    float GetPathLength() const;

    FlyState State() const { return state; }
    Direction FlyDirection() const { return flyDirection; }
    bool IsFlying() const { return isFlying; }
    float DistanceTravelled() const { return distanceTravelled; }
    void SetFlyPath(platform::PathCreator* path) { flyPath = path; }

    float flySpeed = 3.0f;
    platform::EndOfPathInstruction flyPathInstruction = platform::EndOfPathInstruction::Loop;
    bool loopFly = true;
    float loopIntervalSeconds = 30.0f;

    // Fields: those of every decoration, "flyOnAwake", "flyPath" (a link), "initFlyDirection"
    // (0 left, 1 right), "flySpeed", "flyPathInstruction" (0 loop, 1 reverse, 2 stop), "loopFly",
    // "loopIntervalSeconds".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Init() override;
    void Update() override;

private:
    bool flyOnAwake = true;
    std::string flyPathLink;
    platform::ObjectRef<platform::PathCreator> flyPath;
    Direction initFlyDirection = Direction::Left;
    Direction flyDirection = Direction::Left;
    bool isFlying = false;
    float distanceTravelled = 0.0f;
    float idleSeconds = 0.0f;
    FlyState state = FlyState::Idle;
};

class Leaf final : public MapObject {
public:
    enum class LeafAnimationType : int32_t { Type1 = 0, Type2 = 1, Type3 = 2 };

    void Loop();

    std::array<std::string, 3> animations{"breath_1", "breath_2", "breath_3"};
    LeafAnimationType leafAnimationType = LeafAnimationType::Type1;
    float loopIntervalSeconds = 0.0f;

    // Fields: those of every decoration, "leafAnimationType" (0..2), "loopIntervalSeconds".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Init() override;
};

}  // namespace MapObjects
