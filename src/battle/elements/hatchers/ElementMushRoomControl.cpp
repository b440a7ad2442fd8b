/*
 * Shows mushrooms from pooled frame animations: an idle by level, a turn on each hit and a vanish
 * when the engine reports a whole match. Turning and vanishing raise the sprites to the effect
 * order, start an animation and leave the rest to a coroutine that polls the animator once per
 * frame. These coroutines are static and hold references and an id, so they do not need the
 * control while they wait. The turn ends by restoring the resting order, the vanish by releasing
 * the object and removing its map entry.
 */
#include "battle/elements/hatchers/ElementMushRoomControl.h"

#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/effects/FrameAniManager.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemMushroom.h"
#include "platform/anim/Animator.h"

using namespace MatchThree;

namespace {

constexpr int32_t kOverturnSound = 70;
constexpr int32_t kVanishSound = 69;
constexpr const char* kVanishState = "mushroom_vanish";

void setOrder(platform::Animator* animator, BattleOrderInLayer order) {
    if (animator) BattleUtils::SetSpriteSortingOrder(animator->gameObject(), order);
}

}  // namespace

platform::Animator* ElementMushRoomControl::AnimatorOf(platform::GameObject* object) {
    return object ? object->GetComponentInChildren<platform::Animator>(true) : nullptr;
}

platform::GameObject* ElementMushRoomControl::create(const std::shared_ptr<ItemBase>& item) {
    if (!item) return nullptr;
    platform::GameObject* object = BattlePoolManager::getInstance().spwanFrame(static_cast<int32_t>(FrameType::mushroom));
    if (object) viewObject(object, item->ItemLevel());
    return object;
}

// Level 1 idles in "stay2", any other level in "stay". The order is set on every draw because a
// reused object may still carry the raised order from its vanish.
void ElementMushRoomControl::viewObject(platform::GameObject* object, int32_t level) {
    if (!object) return;
    object->SetName("MushRoom");
    platform::Animator* animator = AnimatorOf(object);
    if (!animator) return;
    setOrder(animator, BattleOrderInLayer::MushRoom);
    animator->Play(level == 1 ? "stay2" : "stay");
}

ElementMushRoomControl::ElementMushRoomControl() {
    on<&ElementMushRoomControl::wholeMatched>(Msg_MushroomWholeMatch);
    onHit<&ElementMushRoomControl::hit>(ItemType_Mushroom);
}

// The item's level plays no part here: every hit shows the same turn.
void ElementMushRoomControl::hit(const std::shared_ptr<ItemBase>& item) { turnOver(BattleManager::getInstance()->getElementObject(item->ObjUUID())); }

void ElementMushRoomControl::wholeMatched(const MsgMushroomWholeMatch& whole) {
    BattleManager* battle = BattleManager::getInstance();
    for (const auto& mushroom : whole.itemMushroomList)
        if (mushroom) vanish(battle->getElementObject(mushroom->ObjUUID()), mushroom->ObjUUID());
}

void ElementMushRoomControl::turnOver(platform::GameObject* object) {
    platform::Animator* animator = AnimatorOf(object);
    if (!animator) return;
    // Lifts the mushroom to the effect order while it turns; restWhenTurned puts it back.
    setOrder(animator, BattleOrderInLayer::Effect_Mushroom);
    animator->Play("mushroom_start", 0.0f);
    animator->SetFloat("speed", 1.0f);
    BattleSounds::Play(kOverturnSound);
    FrameAniManager::getInstance()->StartRoutine(restWhenTurned(platform::ObjectRef<platform::Animator>(animator)));
}

// A mushroom without an animator plays nothing but still gets the routine, which then finds no
// animator and removes it after one frame. Without an object there is nothing to do.
void ElementMushRoomControl::vanish(platform::GameObject* object, uint64_t id) {
    platform::Animator* animator = AnimatorOf(object);
    if (!object) return;
    BattleSounds::Play(kVanishSound);
    if (animator) {
        setOrder(animator, BattleOrderInLayer::Effect_Mushroom);
        animator->Play(kVanishState);
    }
    FrameAniManager::getInstance()->StartRoutine(despawnWhenVanished(platform::ObjectRef<platform::Animator>(animator),
                                                                     SpawnedRef(object), id));
}

// The reference is taken by value, so it lives in the coroutine's frame across the waits. It is
// resolved anew each frame, and the loop ends when the animator is gone.
platform::Routine ElementMushRoomControl::restWhenTurned(platform::ObjectRef<platform::Animator> animator) {
    // Lets a frame pass before the time is read, so that it belongs to the turn just started and
    // not to the state before it.
    co_await platform::NextFrame{};
    while (platform::Animator* turning = animator.Get()) {
        // An inactive mushroom ends the wait with its raised order unchanged; viewObject sets the
        // resting order when the object is drawn again.
        if (!turning->gameObject()->activeInHierarchy()) co_return;
        if (turning->normalizedTime() >= 1.0f) {
            setOrder(turning, BattleOrderInLayer::MushRoom);
            co_return;
        }
        co_await platform::NextFrame{};
    }
}

platform::Routine ElementMushRoomControl::despawnWhenVanished(platform::ObjectRef<platform::Animator> animator,
                                                              SpawnedRef root, uint64_t id) {
    co_await platform::NextFrame{};
    // A mushroom whose animator is gone, inactive, or has moved on to another state has vanished
    // too: it must not stay on the board.
    while (platform::Animator* playing = animator.Get()) {
        // Leaves the loop and not the coroutine, so each of these cases still reaches the removal
        // below.
        if (!playing->gameObject()->activeInHierarchy() || !playing->IsName(kVanishState) || playing->normalizedTime() > 1.0f) break;
        co_await platform::NextFrame{};
    }
    // When the reference no longer yields the object, both the release and the map removal are
    // skipped, which leaves the entry under this id alone. The release does not depend on the
    // battle, so the object goes back to the pool even after the battle manager is gone.
    if (root.Get()) {
        root.Release();
        if (BattleManager* battle = BattleManager::getInstance()) battle->removeElementObject(id);
    }
}
