#pragma once
// A walker that moves its sprite along a path (a preset path of its path selector, or one
// generated between two points) at a speed, optionally dragging the town camera along, and
// reports the end of the walk.

#include "platform/core/Component.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/tween/PathCreator.h"

#include <functional>
#include <string>

class CameraController;
class PathSelector;

class PathActor final : public platform::Component {
public:
    using Completion = std::function<void()>;

    void SetActorSprite(const std::string& spriteName);
    void WalkByPath(int32_t pathIndex, float speed, Completion onComplete);
    void WalkByPoints(float fromX, float fromY, float toX, float toY, float speed, Completion onComplete);
    platform::Vector2 GetPathEndPoint(int32_t pathIndex) const;
    void SetAnimation(bool isFadeIn, float duration);
    bool walking() const { return path.IsAlive(); }
    float travelled() const { return distanceTravelled; }

    Completion OnWalkComplete;

    void SetPathSelector(PathSelector* selector);
    void SetFollowCamera(CameraController* camera);

    // Fields: "pathSelector", "followCamera" (links), "speed".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // Ends the current walk's hold on its path and forgets its completion.
    void ReleasePath();
    void BeginWalk(platform::PathCreator* walkPath, float walkSpeed, Completion onComplete);

    std::string selectorLink;
    std::string cameraLink;
    platform::ObjectRef<PathSelector> pathSelector;
    platform::ObjectRef<CameraController> followCamera;
    platform::ObjectRef<platform::PathCreator> path;
    float speed = 5.0f;
    float distanceTravelled = 0.0f;
    platform::ObjectRef<platform::SpriteRenderer> sprite;
    std::string requestedSprite_;  // only the sprite asked for last is put on when it arrives
};
