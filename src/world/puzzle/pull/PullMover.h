#pragma once
// The hero of the pull puzzle: walks on its own in its direction, stands, turns and falls as the
// trigger areas it walks into say, and ends the game when it touches a win or lose target.

#include "platform/core/Component.h"
#include "platform/physics2d/ContactHandler2D.h"
#include "platform/physics2d/PhysicsBackend2D.h"
#include "world/puzzle/pull/PullTypes.h"

namespace platform {
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace platform

namespace Puzzle {
class PuzzleMainEntry;
}

namespace Puzzle::Pull {

class PullMover : public platform::Component, public platform::ContactHandler2D {
public:
    enum class SkeletonAction { Stand = 0, Move = 1, Turn = 2 };
    // Opposite directions are negatives of each other.
    enum class MoveDirection { None = -10, Left = -1, Right = 1, Up = -2, Down = 2 };

    SkeletonAction action = SkeletonAction::Stand;
    PullObjectType type = PullObjectType::Mover;
    PullObjectLayer curLayer = PullObjectLayer::Layer1;
    MoveDirection moveDirection = MoveDirection::None;
    platform::RigidbodyType2D bodyType = platform::RigidbodyType2D::Kinematic;
    float moveSpeed = 1.0f;
    bool disableInputOnMoving = false;
    platform::ObjectRef<PuzzleMainEntry> mainEntry;
    platform::ObjectRef<platform::Rigidbody2D> rbody;
    bool isMoving = false;
    bool isLockMoving = false;

    void Stand(PullObjectLayer layer);
    void Move(PullObjectLayer layer);
    void ForceMove(PullObjectLayer layer);
    void TurnHorizontal(PullObjectLayer layer);
    void TurnDirection(PullObjectLayer layer);
    void DoStand() { Stand(curLayer); }
    void DoMove() { Move(curLayer); }
    void LockMove() { isLockMoving = true; }
    void SetMoving(bool moving);
    void SetRigidPositionYFreeze(bool freeze);
    void RegisterGameMain(PuzzleMainEntry* entry);

    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void OnTriggerExit2D(platform::Collider2D& other) override;
    void OnCollisionEnter2D(platform::Collider2D& other) override;

    // Fields: "action" (0 stand, 1 move), "curLayer" (0, 1), "moveDirection" (-10, -1, 1, -2, 2),
    // "bodyType" ("Dynamic", "Kinematic", "Static"), "moveSpeed", "disableInputOnMoving",
    // "isMoving" (walks from the start), "isLockMoving".
    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void SetSkeletonAction(SkeletonAction next);
    void SetGameInput(bool enable);
    bool GameEnded() const;
    // Ends the game when the object is a target of the hero; true when it did.
    bool CheckGameOver(platform::GameObject& target);

    platform::ObjectRef<platform::SkeletonAnimation> animation_;
};

}  // namespace Puzzle::Pull
