/*
 * Decides whether an object is the one whose touch ends the mini-game, and how. The target is kept
 * as a path until a check first needs it. IsWin and IsLose both build on IsGameOver, so at most
 * one of them is true for an object.
 */
#include "world/puzzle/CollisionResultObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "world/puzzle/PuzzleMainEntry.h"

namespace Puzzle {

bool CollisionResultObject::IsGameOver(const platform::GameObject* target) {
    // The null test comes first because an unresolved Target() is null too and would otherwise
    // match a null argument.
    return target && target == Target() &&
           (collisionTargetType == CollisionTargetType::WinTarget || collisionTargetType == CollisionTargetType::LoseTarget);
}

bool CollisionResultObject::IsWin(const platform::GameObject* target) {
    return IsGameOver(target) && collisionTargetType == CollisionTargetType::WinTarget;
}

bool CollisionResultObject::IsLose(const platform::GameObject* target) {
    return IsGameOver(target) && collisionTargetType == CollisionTargetType::LoseTarget;
}

void CollisionResultObject::ReadFields(const nlohmann::json& fields) {
    targetPath_ = platform::readSceneField(fields, "collisitionTarget", targetPath_);
    const int32_t type = platform::readSceneField(fields, "collisionTargetType", static_cast<int32_t>(collisionTargetType));
    if (type < 0 || type > 2) throw platform::SceneError("field \"collisionTargetType\" must be 0, 1 or 2");
    collisionTargetType = static_cast<CollisionTargetType>(type);
}

// A failed lookup is tried again on the next call, and a target already set in the public field is
// used without consulting the path.
const platform::GameObject* CollisionResultObject::Target() {
    // Looked up when first needed: the target may come later in the scene than this object.
    if (!collisitionTarget && !targetPath_.empty()) collisitionTarget = FindInPuzzle(*this, targetPath_);
    return collisitionTarget.Get();
}

}  // namespace Puzzle
