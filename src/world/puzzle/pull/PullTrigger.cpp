/*
 * Sets up the areas of a pull puzzle and reacts to one object entering them. Scene fields are
 * checked and stored first, Awake turns the collider into a trigger, and the watcher variant then
 * waits for contacts. The watcher stores only paths while fields are read; a contact turns them
 * into object references, which are kept for later contacts.
 */
#include "world/puzzle/pull/PullTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneFields.h"
#include "platform/physics2d/Collider2D.h"
#include "world/puzzle/PuzzleMainEntry.h"

namespace Puzzle::Pull {

// The kinds are numbered with gaps, so each is listed instead of testing a range: 13 passes, 14
// does not. A new kind needs a case here, or ReadFields will reject scenes that use it.
bool IsPullObjectType(int32_t value) {
    switch (static_cast<PullObjectType>(value)) {
        case PullObjectType::Unkown:
        case PullObjectType::RingDoor:
        case PullObjectType::RingLift:
        case PullObjectType::RingTrap:
        case PullObjectType::RingNormal:
        case PullObjectType::Wall:
        case PullObjectType::WallStop:
        case PullObjectType::WallStopAndTurn:
        case PullObjectType::Box:
        case PullObjectType::StairDown:
        case PullObjectType::Mover:
        case PullObjectType::Layer:
        case PullObjectType::Trigger:
        case PullObjectType::TriggerDrop: return true;
    }
    return false;
}

void PullTrigger::ReadFields(const nlohmann::json& fields) {
    const int32_t kind = platform::readSceneField(fields, "type", static_cast<int32_t>(type));
    if (!IsPullObjectType(kind)) throw platform::SceneError("field \"type\" names no pull piece kind: " + std::to_string(kind));
    type = static_cast<PullObjectType>(kind);
    const int32_t onLayer = platform::readSceneField(fields, "layer", static_cast<int32_t>(layer));
    // Tested as a number before the cast, since casting to the enum checks nothing itself.
    if (onLayer < 0 || onLayer > 1) throw platform::SceneError("field \"layer\" must be 0 or 1");
    layer = static_cast<PullObjectLayer>(onLayer);
}

void PullTrigger::Awake() {
    if (auto* collider = GetComponent<platform::Collider2D>()) collider->SetIsTrigger(true);
}

void PullWatcher::OnTriggerEnter2D(platform::Collider2D& other) {
    // Looked up when first needed: the objects may come later in the scene than this one.
    if (!watchTarget) watchTarget = FindInPuzzle(*this, watchPath_);
    // A reference that is still empty is looked up again on the next contact, whichever object
    // caused it.
    if (!disableTargetIfTargetEnter) disableTargetIfTargetEnter = FindInPuzzle(*this, disablePath_);
    if (!enableTargetIfTargetEnter) enableTargetIfTargetEnter = FindInPuzzle(*this, enablePath_);
    if (other.gameObject() != watchTarget.Get()) return;
    // Hiding comes before showing, so an object named by both paths ends up active.
    if (auto* hide = disableTargetIfTargetEnter.Get()) hide->SetActive(false);
    if (auto* show = enableTargetIfTargetEnter.Get()) show->SetActive(true);
}

void PullWatcher::ReadFields(const nlohmann::json& fields) {
    PullTrigger::ReadFields(fields);
    watchPath_ = platform::readSceneField(fields, "watchTarget", watchPath_);
    disablePath_ = platform::readSceneField(fields, "disableTargetIfTargetEnter", disablePath_);
    enablePath_ = platform::readSceneField(fields, "enableTargetIfTargetEnter", enablePath_);
}

}  // namespace Puzzle::Pull
