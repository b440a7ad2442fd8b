/*
 * Plays a skill cast as a timed chain: an effect at the caster's portrait, bullets to every target
 * point, then hit effects and the caller's change to the board. Play puts the targets, the
 * portrait and the start point in a record that the chain's callbacks share, so casts can overlap
 * without disturbing each other. Miss is the separate path for a cast that hits nothing. The
 * remaining functions answer small questions for callers or pass a request on to the battle's
 * script actions and the message dispatcher.
 */
#include "battle/view/skills/SkillCast.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/root/Log.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/monster/MonsterPlayControl.h"
#include "engine/foundation/BlockBase.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/MatchDataPool.h"
#include "engine/foundation/messages/ProgressMessages.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;

namespace {

// One cast in flight: what its later steps read.
struct CastRecord {
    std::vector<platform::Vector3> posList;
    // Held as a reference, not a plain pointer, because the portrait may be destroyed before the
    // last step uses it.
    platform::ObjectRef<platform::GameObject> portrait;
    // Fixed when the cast begins, so the cast effect and the bullets leave from the same point
    // even if the portrait moves in between.
    platform::Vector3 npc_skill_start_pos3;
};

platform::GameObject* portraitNode() {
    BattleManager* battle = BattleManager::getInstance();
    return battle ? battle->GetLuaBattleActions().GetBattleUITransform(SkillCast::kPortraitPath) : nullptr;
}

// The portrait's world position plus the kind's offset. Without a portrait (a battle UI that has
// none) the cast starts one tile above the middle of the board's top row.
platform::Vector3 startPoint(const platform::GameObject* portrait, platform::Vector2 offset) {
    if (portrait) {
        const platform::Vector3 at = portrait->transform().position();
        return {at.x + offset.x, at.y + offset.y, 0.0f};
    }
    // With 9 columns and 9 rows this is column 4, row 8. An even count takes the column right of
    // the middle: 8 columns also give 4.
    const platform::Vector3 top = BattleCoordinate::GetPosition(MatchDataPool::TotalNumColumns / 2, MatchDataPool::TotalNumRows - 1);
    return {top.x, top.y + MatchConfig::Cof_TileHeight, 0.0f};
}

platform::GameObject* effectAt(const char* name, platform::Vector3 at) {
    // Null when the template gives no object; callers test for it and go on without that effect.
    platform::GameObject* object = BattleUtils::InstantiateTemplate(name);
    if (object) object->transform().SetPosition(at);
    return object;
}

void destroyLater(platform::GameObject* object, float delay) {
    // The delayed call captures the reference, since the object may already be gone when the delay
    // ends.
    const platform::ObjectRef<platform::GameObject> ref(object);
    BattleManager::DelayedCall(delay, [ref] { platform::Object::Destroy(ref.Get()); }, object);
}

void fireBullets(const CastRecord& record) {
    // All bullets start together from one point, one for each target. A bullet that cannot be made
    // is skipped and the others still fly.
    for (const platform::Vector3& point : record.posList) {
        platform::GameObject* bullet = effectAt(SkillCast::kBullet, record.npc_skill_start_pos3);
        if (!bullet) continue;
        const platform::ObjectRef<platform::GameObject> ref(bullet);
        BattleTweens::Make([&](platform::TweenManager& tweens) {
            auto flight = platform::moveTo(tweens, bullet->transform(), point, SkillCast::kBulletFlight);
            // InQuad starts slowly and speeds up: at half the flight time the bullet has covered a
            // quarter of the way. The alive test ties the tween to the bullet, so it does not go
            // on moving a destroyed one.
            flight->setEase(platform::Ease::InQuad).setTarget(bullet, platform::aliveWhile(*bullet));
            flight->onComplete([ref] { destroyLater(ref.Get(), SkillCast::kBulletLinger); });
            return flight;
        });
    }
}

// The portrait goes back to its resting loop on every one of its graphics.
void restPortrait(platform::GameObject* portrait) {
    if (auto* monster = portrait ? portrait->GetComponentInChildren<MonsterPlayControl>() : nullptr)
        monster->PlayLoop(SkillCast::kRestingAnimation);
}

}  // namespace

void SkillCast::Play(const SkillCastTiming& timing, std::vector<platform::Vector3> posList, std::function<void()> change,
                     PointStep afterHitEffect) {
    // Shared by the callbacks below, which run after Play has returned and its arguments are gone.
    auto record = std::make_shared<CastRecord>();
    record->posList = std::move(posList);
    platform::GameObject* portrait = portraitNode();
    record->portrait = platform::ObjectRef<platform::GameObject>(portrait);
    record->npc_skill_start_pos3 = startPoint(portrait, timing.offset);
    // Copied out because the callback runs later, when the caller's timing may no longer exist.
    const bool logsPointCount = timing.logsPointCount;
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        auto sequence = tweens.sequence();
        // The waits add up: with castWait 0.5, bulletWait 0.3 and hitWait 0.6, the steps fall at
        // 0.5, 0.8 and 1.4 seconds.
        sequence->appendInterval(timing.castWait);
        // The effect lives for the longer of its particle length and kHitEffectLife, so one that
        // reports a length of 0 is still seen.
        sequence->appendCallback([record] {
            // The cast effect goes once its particles have played.
            if (platform::GameObject* cast = effectAt(kCastEffect, record->npc_skill_start_pos3))
                destroyLater(cast, std::max(ParticleManager::ParticleSystemLength(cast), kHitEffectLife));
        });
        sequence->appendInterval(timing.bulletWait);
        sequence->appendCallback([record, logsPointCount] {
            if (logsPointCount) Log::LogInfo(fmt::format("======posList.Count:{0}", record->posList.size()));
            fireBullets(*record);
        });
        // Counted from the launch of the bullets, not their landing. Nothing here waits for the
        // flights, so hitWait has to be chosen to suit kBulletFlight.
        sequence->appendInterval(timing.hitWait);
        // Every point gets its hit effect and its afterHitEffect before change runs, once for the
        // whole cast; the portrait rests last. With no points, change and the rest still happen.
        // Both functions may be empty.
        sequence->appendCallback([record, change = std::move(change), afterHitEffect = std::move(afterHitEffect)] {
            for (const platform::Vector3& point : record->posList) {
                if (platform::GameObject* hit = effectAt(kHitEffect, point)) destroyLater(hit, kHitEffectLife);
                if (afterHitEffect) afterHitEffect(point);
            }
            if (change) change();
            restPortrait(record->portrait.Get());
        });
        return sequence;
    });
}

void SkillCast::Miss(const SkillCastTiming& timing) {
    // The battle manager is looked up when the delay ends, so a battle gone by then is simply
    // passed over.
    BattleManager::DelayedCall(timing.missDelay, [] {
        if (BattleManager* battle = BattleManager::getInstance()) battle->GetLuaBattleActions().PerformSkillMiss();
    }, nullptr);
}

bool SkillCast::Skipping() {
    const BattleManager* battle = BattleManager::getInstance();
    // False when there is no battle manager.
    return battle && battle->IsSkipBalance;
}

void SkillCast::PerformMonsterSkillAnimation() {
    if (BattleManager* battle = BattleManager::getInstance()) battle->GetLuaBattleActions().PerformMonsterSkillAnimation();
}

void SkillCast::PostEmptyMissionUpdate() {
    MsgDispatch::getInstance().postMsg(Msg_MissionUpdate, std::make_shared<MsgMissionUpdate>());
}

// Worked out from the element's cell, so a piece still moving on the screen gives the point of its
// cell, not where it is drawn.
platform::Vector3 SkillCast::PointOf(const BlockBase& element) { return BattleCoordinate::GetPosition(element.Column, element.Row); }
