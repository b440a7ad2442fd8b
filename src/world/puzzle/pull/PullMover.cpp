/*
 * Walks the hero by shifting its transform each frame while isMoving holds, and lets the areas and
 * targets it touches change that state. Stand, Move, ForceMove and the turns take a layer and do
 * nothing unless it equals curLayer, so a wired event reaches the hero only on its own layer.
 * isLockMoving refuses Move until the area is left or ForceMove clears it. Through mainEntry the
 * hero can hold back the player's input while walking, and it reports the end of the game there.
 */
#include "world/puzzle/pull/PullMover.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/SceneFields.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "world/puzzle/CollisionResultObject.h"
#include "world/puzzle/PuzzleMainEntry.h"
#include "world/puzzle/PuzzleSounds.h"
#include "world/puzzle/pull/PullTrigger.h"

#include <cmath>

namespace Puzzle::Pull {

namespace {

using Constraints = platform::RigidbodyConstraints2D;

// Bounds the size of moveSpeed, not its sign: a negative speed is accepted and walks against
// moveDirection.
constexpr float kMaxSpeed = 1.0e4f;

// Up is positive y although its enum value is -2. None gives a zero vector, so a hero without a
// direction plays its animation on the spot.
platform::Vector2 unitOf(PullMover::MoveDirection direction) {
    switch (direction) {
        case PullMover::MoveDirection::Right: return {1.0f, 0.0f};
        case PullMover::MoveDirection::Left: return {-1.0f, 0.0f};
        case PullMover::MoveDirection::Up: return {0.0f, 1.0f};
        case PullMover::MoveDirection::Down: return {0.0f, -1.0f};
        case PullMover::MoveDirection::None: break;
    }
    return {};
}

// Guards the cast in ReadFields: values between the valid ones, such as 0 or 3, are not
// enumerators.
bool isMoveDirection(int32_t value) { return value == -10 || value == -1 || value == 1 || value == -2 || value == 2; }

}  // namespace

void PullMover::Awake() {
    animation_ = GetComponent<platform::SkeletonAnimation>();
    // A body the scene gave the hero keeps its constraints (a hero can start with its height
    // held); the rotation is always held.
    platform::Rigidbody2D* body = GetComponent<platform::Rigidbody2D>();
    // Read before a body is added, so a hero without one starts from no constraints and ends up
    // with only its rotation held.
    const int32_t held = body ? body->constraints() : Constraints::None;
    if (!body) body = gameObject()->AddComponent<platform::Rigidbody2D>();
    body->SetBodyType(bodyType);
    body->SetConstraints(held | Constraints::FreezeRotation);
    body->Sleep();
    rbody = body;
}

// Shows the action the scene chose. This sets the drawing only: whether the hero walks from the
// start depends on isMoving, which is read separately.
void PullMover::Start() { SetSkeletonAction(action); }

// Changes the drawing and the action field but not isMoving or moveDirection; callers set those
// themselves. A hero without a valid skeleton skips the animations, yet still turns, by mirroring
// its own transform.
void PullMover::SetSkeletonAction(SkeletonAction next) {
    action = next;
    platform::SkeletonAnimation* animation = animation_.Get();
    switch (next) {
        case SkeletonAction::Stand:
            if (animation && animation->valid()) animation->state().SetAnimation(0, "breath", true);
            break;
        case SkeletonAction::Move:
            if (animation && animation->valid()) animation->state().SetAnimation(0, "move", true);
            break;
        case SkeletonAction::Turn: {
            // Mirrors the drawing; each turn flips it back and forth.
            platform::Transform& drawn = animation ? animation->transform() : transform();
            platform::Vector3 scale = drawn.localScale();
            scale.x = -scale.x;
            drawn.SetLocalScale(scale);
            break;
        }
    }
}

void PullMover::SetGameInput(bool enable) {
    if (PuzzleMainEntry* entry = mainEntry.Get()) entry->SetGameInputEnable(enable);
}

// Without a game entry the answer is false, so the hero keeps walking.
bool PullMover::GameEnded() const {
    const PuzzleMainEntry* entry = mainEntry.Get();
    return entry && entry->IsGameOver();
}

// Leaves isLockMoving alone, so standing neither sets nor lifts the lock.
void PullMover::Stand(PullObjectLayer layer) {
    if (layer != curLayer) return;
    SetSkeletonAction(SkeletonAction::Stand);
    isMoving = false;
    if (disableInputOnMoving) SetGameInput(true);
}

void PullMover::Move(PullObjectLayer layer) {
    if (layer != curLayer || isLockMoving) return;
    SetSkeletonAction(SkeletonAction::Move);
    isMoving = true;
    if (disableInputOnMoving) SetGameInput(false);
}

// The lock has to go first, because Move returns early while it is set. This is how a wired event
// can send on a hero that stands inside a WallStop area.
void PullMover::ForceMove(PullObjectLayer layer) {
    if (layer != curLayer) return;
    isLockMoving = false;
    Move(layer);
}

void PullMover::TurnHorizontal(PullObjectLayer layer) {
    if (layer != curLayer) return;
    SetSkeletonAction(SkeletonAction::Turn);
    TurnDirection(layer);
}

// Opposites are negatives, so Left (-1) becomes Right (1) and Up (-2) becomes Down (2), whichever
// axis the hero is on. None is left out because its negative, 10, is no direction.
void PullMover::TurnDirection(PullObjectLayer layer) {
    if (layer != curLayer || moveDirection == MoveDirection::None) return;
    moveDirection = static_cast<MoveDirection>(-static_cast<int32_t>(moveDirection));
}

// Skips the layer and lock checks that Move makes, and leaves the animation as it is.
void PullMover::SetMoving(bool moving) {
    isMoving = moving;
    if (disableInputOnMoving) SetGameInput(!moving);
}

// Replaces the whole constraint set rather than adding to it, so the rotation is named in both
// cases; a constraint the scene had set on x is lost here.
void PullMover::SetRigidPositionYFreeze(bool freeze) {
    if (platform::Rigidbody2D* body = rbody.Get())
        body->SetConstraints(freeze ? Constraints::FreezePositionY | Constraints::FreezeRotation : Constraints::FreezeRotation);
}

void PullMover::RegisterGameMain(PuzzleMainEntry* entry) { mainEntry = entry; }

void PullMover::LateUpdate() {
    if (!isMoving || GameEnded()) return;
    // Scaled by the frame time to keep the speed independent of the frame rate: speed 2 over a
    // 0.02 second frame moves 0.04 units.
    const platform::Vector2 step = unitOf(moveDirection) * (moveSpeed * time().deltaTime());
    platform::Transform& t = transform();
    t.SetPosition(t.position() + platform::Vector3(step));
}

bool PullMover::CheckGameOver(platform::GameObject& target) {
    auto* result = target.GetComponent<CollisionResultObject>();
    if (!result) return false;
    // Played before the result is asked for, so the sound comes even when this target does not end
    // the game for the hero.
    if (target.name() == "groud") PlayPuzzleSound(kRingDropSound);
    if (!result->IsGameOver(gameObject())) return false;
    // Stand can switch the player's input back on, so it comes before GameOver, which switches it
    // off as the game ends.
    Stand(curLayer);
    if (platform::Rigidbody2D* body = rbody.Get()) body->Sleep();
    if (PuzzleMainEntry* entry = mainEntry.Get()) entry->GameOver(result->IsWin(gameObject()));
    return true;
}

void PullMover::OnTriggerEnter2D(platform::Collider2D& other) {
    platform::GameObject& area = *other.gameObject();
    // A target that ends the game is handled first, so its trigger type no longer moves or turns
    // the hero.
    if (CheckGameOver(area)) return;
    const auto* trigger = area.GetComponent<PullTrigger>();
    if (!trigger) return;
    switch (trigger->Type()) {
        case PullObjectType::RingDoor:
        case PullObjectType::RingTrap:
        case PullObjectType::WallStop:
            // The hero stops inside the area, and the lock then makes a plain Move fail there;
            // OnTriggerExit2D lifts it.
            Stand(curLayer);
            isLockMoving = true;
            break;
        case PullObjectType::Wall:
            // The turn comes first, so the walk goes on in the new direction, and Move then puts
            // the walking animation back. While locked, the hero turns but Move does nothing.
            TurnHorizontal(curLayer);
            Move(curLayer);
            break;
        case PullObjectType::WallStopAndTurn:
            // Sets no lock, unlike WallStop: the next Move for this layer starts the hero back the
            // way it came.
            Stand(curLayer);
            TurnHorizontal(curLayer);
            break;
        case PullObjectType::StairDown:
        case PullObjectType::TriggerDrop:
            // The hero can fall.
            if (platform::Rigidbody2D* body = rbody.Get()) body->SetConstraints(Constraints::FreezeRotation);
            break;
        // From here on, calls for the layer the hero has left are ignored.
        case PullObjectType::Layer: curLayer = trigger->Layer(); break;
        default: break;
    }
}

void PullMover::OnTriggerExit2D(platform::Collider2D& other) {
    const auto* trigger = other.gameObject()->GetComponent<PullTrigger>();
    if (!trigger) return;
    switch (trigger->Type()) {
        case PullObjectType::RingDoor:
        case PullObjectType::RingTrap:
        case PullObjectType::WallStop: isLockMoving = false; break;
        case PullObjectType::StairDown:
        // Holds the height again at the level the hero has reached, undoing what entering the area
        // released.
        case PullObjectType::TriggerDrop: SetRigidPositionYFreeze(true); break;
        default: break;
    }
}

// Solid contacts can only end the game; the PullTrigger types act through trigger areas alone.
void PullMover::OnCollisionEnter2D(platform::Collider2D& other) { CheckGameOver(*other.gameObject()); }

void PullMover::ReadFields(const nlohmann::json& fields) {
    const int32_t start = platform::readSceneField(fields, "action", static_cast<int32_t>(action));
    // Each number is checked before its cast, so no value outside the enum gets in. The value 2
    // makes Start mirror the drawing once, without changing moveDirection.
    if (start < 0 || start > 2) throw platform::SceneError("field \"action\" must be 0, 1 or 2");
    action = static_cast<SkeletonAction>(start);
    const int32_t onLayer = platform::readSceneField(fields, "curLayer", static_cast<int32_t>(curLayer));
    if (onLayer < 0 || onLayer > 1) throw platform::SceneError("field \"curLayer\" must be 0 or 1");
    curLayer = static_cast<PullObjectLayer>(onLayer);
    const int32_t direction = platform::readSceneField(fields, "moveDirection", static_cast<int32_t>(moveDirection));
    if (!isMoveDirection(direction)) throw platform::SceneError("field \"moveDirection\" must be -10, -1, 1, -2 or 2");
    moveDirection = static_cast<MoveDirection>(direction);
    bodyType = platform::readBodyTypeField(fields, "bodyType", bodyType);
    moveSpeed = platform::readSceneField(fields, "moveSpeed", moveSpeed);
    if (!std::isfinite(moveSpeed) || std::fabs(moveSpeed) > kMaxSpeed) throw platform::SceneError("field \"moveSpeed\" must be finite, at most 1e4");
    disableInputOnMoving = platform::readSceneField(fields, "disableInputOnMoving", disableInputOnMoving);
    isMoving = platform::readSceneField(fields, "isMoving", isMoving);
    isLockMoving = platform::readSceneField(fields, "isLockMoving", isLockMoving);
}

}  // namespace Puzzle::Pull
