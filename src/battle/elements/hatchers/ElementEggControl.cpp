/*
 * Draws eggs from pooled skeletons and turns each hit into a chain of three animations: a ready, a
 * start and a looping breath. The chain is built on track 0 by completion callbacks, so a later
 * call of viewObject replaces the entry in play and with it the rest of the old chain. A hatch
 * cuts any chain, plays the egg's last animation and sends one bullet per listed piece. The
 * flight, the new look of the pieces and the return of the bullets then run on separate timers
 * counted from the hatch message, so they hold object references and check them when they fire.
 */
#include "battle/elements/hatchers/ElementEggControl.h"

#include <string>

#include "battle/view/BattleCommon.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/pieces/PiecesObjectControl.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/PoolKeys.h"
#include "engine/elements/kinds/ItemEgg.h"
#include "engine/foundation/Pieces.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;

namespace {

constexpr int32_t kHitSound = 125;
constexpr int32_t kLiquidOutSound = 102;
constexpr int32_t kLiquidDownSound = 101;

// One row of the chain that viewObject starts. Level 2, for example, reads the third row:
// "a_ready" once, then "b_start" once, then "b_breath" in a loop.
struct Stage {
    const char* first;
    const char* start;   // queued when the first completes
    const char* breath;  // queued, looping, when the start completes
};

// Index: the egg's level.
constexpr Stage kStages[] = {{"c_ready", "d_start", "d_breath"}, {"b_ready", "c_start", "c_breath"}, {"a_ready", "b_start", "b_breath"}};

void playParticle(platform::Vector3 at, ParticalType type) {
    ParticleManager::getInstance()->PlayParticles(at.x, at.y, at.z, static_cast<int32_t>(type));
}

// When the entry completes, queues the next animation after it on its track, once. The listener
// lives on the entry, so an entry replaced before its end (a later hit, a hatch) queues nothing.
void thenQueue(platform::SkeletonPlayer& skeleton, const platform::TrackEntryPtr& entry, std::string next, bool loop,
               std::function<void(platform::SkeletonPlayer&, const platform::TrackEntryPtr&)> onQueued = nullptr) {
    if (!entry) return;
    const platform::ObjectRef<platform::SkeletonPlayer> owner(&skeleton);
    // The flag is shared, so copies of the callback see the same value and the const lambda can
    // still set it.
    auto done = std::make_shared<bool>(false);
    entry->Complete.Add(&skeleton, [owner, next = std::move(next), loop, done, onQueued](platform::TrackEntry& completed) {
        platform::SkeletonPlayer* player = owner.Get();
        // The skeleton can be gone by the time the entry completes, so it is looked up through the
        // reference and not through the captured address.
        if (!player || *done) return;
        *done = true;
        const platform::TrackEntryPtr queued = player->state().AddAnimation(completed.trackIndex(), next, loop, 0.0f);
        // Hands out the entry just queued, which is what lets a caller hang a further animation on
        // it.
        if (onQueued) onQueued(*player, queued);
    });
}

}  // namespace

platform::GameObject* ElementEggControl::create(const std::shared_ptr<ItemBase>& item) {
    if (!item) return nullptr;
    platform::GameObject* object = BattlePoolManager::getInstance().spawnSkeleton(static_cast<int32_t>(SkeletonType::egg));
    if (object) viewObject(object, item->ItemLevel(), false);
    return object;
}

// Levels 0 to 2 index the three rows of kStages, while level 3 is the untouched egg and has no
// row. The range check therefore also guards the table access.
void ElementEggControl::viewObject(platform::GameObject* object, int32_t level, bool withParticle) {
    auto* skeleton = object ? object->GetComponent<platform::SkeletonPlayer>() : nullptr;
    if (!skeleton || !skeleton->valid() || level < 0 || level > 3) return;
    // A new animation poses just the bones and slots it has keys for, so without this the egg
    // would keep leftovers of the previous animation.
    skeleton->SetToSetupPose();
    platform::AnimationState& state = skeleton->state();
    if (level == 3) {
        // The untouched egg loops from the start and returns before the particle, so withParticle
        // has no effect at level 3.
        state.SetAnimation(0, "a_breath", true);
        return;
    }
    if (withParticle) playParticle(object->transform().position(), ParticalType::egg_ready);
    const Stage& stage = kStages[level];
    const std::string breath = stage.breath;
    // The breath cannot be queued here, because the start entry it follows does not exist until
    // the first animation completes. The callback receives that entry and attaches the second step
    // to it.
    thenQueue(*skeleton, state.SetAnimation(0, stage.first, false), stage.start, false,
              [breath](platform::SkeletonPlayer& player, const platform::TrackEntryPtr& start) { thenQueue(player, start, breath, true); });
}

ElementEggControl::ElementEggControl() {
    onHit<&ElementEggControl::hit>(ItemType_Egg);
    on<&ElementEggControl::hatch>(Msg_ItemEggBrood);
}

void ElementEggControl::hit(const std::shared_ptr<ItemBase>& item) {
    BattleSounds::Play(kHitSound);
    platform::GameObject* object = BattleManager::getInstance()->getElementObject(item->ObjUUID());
    if (!object) return;
    // With NeedBrood set, level 1 is shown as 0: the egg plays "c_ready", "d_start", "d_breath"
    // and not "b_ready", "c_start", "c_breath".
    int32_t level = item->ItemLevel();
    // The engine keeps a hatching egg at level 1.
    if (const auto* egg = dynamic_cast<const ItemEgg*>(item.get()); egg && level == 1 && egg->NeedBrood) level = 0;
    viewObject(object, level, true);
}

void ElementEggControl::hatch(const MsgItemEggBrood& brood) {
    BattleManager* battle = BattleManager::getInstance();
    platform::GameObject* egg = brood.itemEgg ? battle->getElementObject(brood.itemEgg->ObjUUID()) : nullptr;
    if (!egg) return;
    if (auto* skeleton = egg->GetComponent<platform::SkeletonPlayer>(); skeleton && skeleton->valid()) {
        // Drops the current entry and anything queued behind it, so no breath animation follows
        // "d_over". Clearing tracks leaves the skeleton in its last pose, hence the reset to the
        // setup pose after it.
        skeleton->state().ClearTracks();
        skeleton->SetToSetupPose();
        skeleton->state().SetAnimation(0, "d_over", false);
    }
    const platform::Vector3 from = egg->transform().position();
    BattleSounds::Play(kLiquidOutSound);
    playParticle(from, ParticalType::egg_d_over);
    BattlePoolManager& pool = BattlePoolManager::getInstance();
    for (const auto& pieces : brood.replaceList) {
        if (!pieces) continue;
        platform::GameObject* bullet = pool.spwanPartical(static_cast<int32_t>(ParticalType::egg_bullet));
        // Looked up now and kept as a reference, since the piece's object may be gone when the
        // timer fires a second later.
        const platform::ObjectRef<platform::GameObject> piece(battle->getElementObject(pieces->ObjUUID()));
        // A missing bullet costs just the flight: the piece below still changes its look.
        if (bullet) {
            bullet->transform().SetPosition(from);
            const platform::ObjectRef<platform::GameObject> shot(bullet);
            const platform::Vector3 target = BattleCoordinate::GetPosition(pieces->Column, pieces->Row);
            BattleTweens::Make([&](platform::TweenManager& tweens) {
                auto fly = platform::moveTo(tweens, bullet->transform(), target, kBulletFlyTime, platform::Space::Local);
                fly->setEase(platform::Ease::InQuad).setTarget(&bullet->transform(), platform::aliveWhile(*bullet));
                // The burst comes at 0.64 s, where the bullet is at that moment. The piece changes
                // 0.36 s later, at 1.0 s, and the bullet stays out until 1.4 s.
                fly->onComplete([shot] {
                    if (platform::GameObject* landed = shot.Get()) playParticle(landed->transform().position(), ParticalType::egg_bomb);
                });
                return fly;
            });
            // Given back only while the pool has not handed it to someone else meanwhile.
            BattleManager::DelayedCall(kBulletGoneTime, [spawn = SpawnedRef(bullet)] { spawn.Release(); }, nullptr);
        }
        BattleManager::DelayedCall(kPiecesChangeTime, [piece, pieces] {
            BattleSounds::Play(kLiquidDownSound);
            if (platform::GameObject* object = piece.Get())
                if (const auto control = PiecesObjectControl::currentInstance()) control->updatePiecesPropertyAndSprite(object, pieces);
        }, nullptr);
    }
}
