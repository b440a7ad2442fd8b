#pragma once
// A switchable piece of the pull puzzle (a ring, a door, a lift): the gesture it takes switches
// it on or off, and the scene's wiring of its events moves the piece and the hero.

#include "world/puzzle/pull/ITouchHandler.h"
#include "world/puzzle/pull/PullEvent.h"
#include "world/puzzle/pull/PullTrigger.h"

namespace platform {
class SkeletonAnimation;
}

namespace Puzzle::Pull {

class PullObject : public PullTrigger, public ITouchHandler {
public:
    // Raised with the piece's layer when the switched action has finished.
    using ActionFinishEvent = PullEvent;

    PullTouchType touchType = PullTouchType::None;
    platform::Vector3 moveableVector;
    float moveableDuration = 1.0f;
    PullEvent OnActive;
    PullEvent OnDeactive;
    ActionFinishEvent OnActiveActionFinish;
    ActionFinishEvent OnDeActiveActionFinish;
    bool isActive = false;
    bool isAcceptGesture = true;

    // The gesture a screen movement stands for: the larger axis wins, a diagonal counts as vertical.
    static PullTouchType GetAlmostPullDirection(float x, float y);

    void OnGestureTap() override;
    void OnGestureMove(platform::Vector2 movedir) override;

    // Operations the scene wires to events.
    void DoMove();
    void DoDisappear();
    void InverseMoveDirection();
    void InverseTouchDirection();

    // Fields of a trigger, and "touchType", "moveableVector" [x, y, z], "moveableDuration", the
    // four events ("OnActive", "OnDeactive", "OnActiveActionFinish", "OnDeActiveActionFinish").
    void ReadFields(const nlohmann::json& fields) override;

protected:
    // Takes the animation; the collider stays as the scene set it up.
    void Awake() override;

private:
    void ProcessActive();
    void ProcessDeactive();
    void ProcessActionComplete();
    void Switch();

    platform::ObjectRef<platform::SkeletonAnimation> animation_;
};

}  // namespace Puzzle::Pull
