/*
 * Shows the battle's frame animations: each request takes an object from the pool, places it, sets
 * its sorting order and starts an animator state. Most are then watched by a routine that gives
 * them back through destroy once the animation or a fixed time has run out. Because a pooled
 * object can be handed out again while a routine sleeps, the routines hold a SpawnedRef and act
 * only on the spawn they began with. Beams are also kept in breakEffects under both end ids, and
 * hint waits in hintRoutines, so that later calls can reach them. The add-steps effect is made
 * from a template instead and is destroyed at its end.
 */
#include "battle/view/effects/FrameAniManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/effects/BreakEffect.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/turn/GameDirector.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/render/components/SortingGroup.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Text.h"

platform::ObjectRef<FrameAniManager> FrameAniManager::instance;

namespace {

void SetSortingGroup(platform::GameObject* object, int32_t order) {
    if (auto* group = object->GetComponent<platform::SortingGroup>()) group->SetSortingOrder(order);
}

void SetEverySprite(platform::GameObject* object, int32_t order) {
    for (auto* renderer : object->GetComponentsInChildren<platform::SpriteRenderer>(true)) renderer->SetSortingOrder(order);
}

// Degrees about the view axis that turn an object facing up towards the direction; none for
// any other direction.
float TurnFor(MatchThree::CoordinateInt direction, float up, float down, float left, float right) {
    if (direction.column == 0 && direction.row == 1) return up;
    if (direction.column == 0 && direction.row == -1) return down;
    if (direction.column == -1 && direction.row == 0) return left;
    if (direction.column == 1 && direction.row == 0) return right;
    return 0.0f;
}

bool IsFinished(const platform::Animator& animator) { return animator.normalizedTime() >= 1.0f; }

// Tweens the battle starts are scoped to it, so its exit kills them.
template <typename F>
auto BattleTweens(F make) {
    if (BattleManager* battle = BattleManager::getInstance()) return battle->scopedTweens(make);
    return make();
}

}  // namespace

FrameAniManager* FrameAniManager::getInstance() {
    // The reference is empty before the first call and after the object is destroyed, so a later
    // call makes a new player instead of returning a dead one.
    if (!instance) {
        platform::GameObject* object = platform::GameObject::Create("FrameAniManager");
        instance = platform::ObjectRef<FrameAniManager>(object->AddComponent<FrameAniManager>());
    }
    return instance.Get();
}

float FrameAniManager::ParticleSystemLength(const platform::GameObject* object) { return ParticleManager::ParticleSystemLength(object); }

void FrameAniManager::destroy(platform::GameObject* object) {
    // Null is accepted because routines pass on the result of an expired reference. Otherwise the
    // object goes back to the pool and its entry in the battle is removed.
    if (!object) return;
    BattlePoolManager::getInstance().despawnObject(object);
    if (BattleManager* battle = BattleManager::getInstance()) battle->removeElementObject(object);
}

// Polls one animator each frame and releases the object when its normalized time reaches 1. The
// parameters are taken by value, since they must live in the coroutine across its suspensions.
platform::Routine FrameAniManager::YieldAniFinish(platform::ObjectRef<platform::Animator> animator, Release release,
                                                  platform::ObjectRef<platform::GameObject> object) {
    const SpawnedRef spawn(object.Get());
    while (true) {
        platform::GameObject* target = object.Get();
        platform::Animator* playing = animator.Get();
        // The wait ends without a release when the object or animator is gone, and also when the
        // object has been made inactive.
        if (!target || !playing || !target->activeInHierarchy()) co_return;
        if (playing->normalizedTime() >= 1.0f) break;
        co_await platform::NextFrame{};
    }
    // Released only while the object is still the one this wait was started for.
    if (platform::GameObject* target = spawn.Get()) release(target);
}

// Waits for a whole group of animators, so the object goes back only when the slowest is done. A
// destroyed animator counts as finished and an empty list is finished at once. Unlike the wait on
// a single animator, this one goes on while the object is inactive.
platform::Routine FrameAniManager::YieldAniFinish(std::vector<platform::ObjectRef<platform::Animator>> animators, Release release,
                                                  platform::ObjectRef<platform::GameObject> object) {
    const SpawnedRef spawn(object.Get());
    const auto allFinished = [&animators] {
        return std::all_of(animators.begin(), animators.end(), [](const platform::ObjectRef<platform::Animator>& animator) {
            const platform::Animator* playing = animator.Get();
            return !playing || IsFinished(*playing);
        });
    };
    while (!allFinished()) co_await platform::NextFrame{};
    // One more frame passes even when nothing had to be waited for, so the release never happens
    // in the same step in which the wait began.
    co_await platform::NextFrame{};
    if (platform::GameObject* target = spawn.Get()) release(target);
}

void FrameAniManager::releaseWhenFinished(platform::GameObject* object, platform::Animator* animator) {
    if (!animator) return;  // nothing here releases an object without an animator
    StartRoutine(YieldAniFinish(platform::ObjectRef<platform::Animator>(animator), &FrameAniManager::destroy,
                                platform::ObjectRef<platform::GameObject>(object)));
}

platform::Routine FrameAniManager::DesetroyParticle(SpawnedRef object, float length) {
    co_await platform::WaitForSeconds{length};
    // The reference gives null if the object was despawned during the wait, and destroy ignores
    // that.
    destroy(object.Get());
}

// The type picks both the pool template and the case below, which sets the sorting order and the
// state to play. Types without a case keep what the template brings. All but type 72 end in
// releaseWhenFinished.
void FrameAniManager::Play(float x, float y, float z, int32_t type) {
    platform::GameObject* object = BattlePoolManager::getInstance().spwanFrame(type);
    if (!object) return;
    object->transform().SetPosition({x, y, z});
    auto* animator = object->GetComponent<platform::Animator>();
    const auto play = [&](const char* state) {
        if (animator) animator->Play(state);
    };
    switch (type) {
        case 67: SetSortingGroup(object, -85); play("rocket_fly"); break;
        case 68:
            SetEverySprite(object, -85);
            BattleUtils::SetParticleSortingOrder(object, -85);
            play("compose");
            break;
        // This type is timed by its particle systems and not by an animator, so it starts its own
        // timed release and returns; falling through to the shared release would start a second
        // wait on the same object.
        case 72: {
            for (auto* system : object->GetComponentsInChildren<platform::ParticleSystem>(true)) system->Play(false);
            StartRoutine(DesetroyParticle(SpawnedRef(object), ParticleSystemLength(object)));
            return;
        }
        case 77: SetSortingGroup(object, -87); play("merge_start"); break;
        case 79: SetSortingGroup(object, -119); play("throw_start"); break;
        case 82: play("change"); break;
        case 83: SetEverySprite(object, -390); play("flytip_start"); break;
        default: break;  // the template's orders and its default state
    }
    releaseWhenFinished(object, animator);
}

// Shows a move hint and returns its animator, or null when there is no object or no animator. No
// release wait is started: the hint only changes to its closing state after hint_last_time, and
// giving the object back is left to others.
platform::Animator* FrameAniManager::Play(float x, float y, float z, int32_t type, bool isRotate) {
    platform::GameObject* object = BattlePoolManager::getInstance().spwanFrame(type);
    if (!object) return nullptr;
    object->transform().SetLocalPosition({x, y, z});
    if (isRotate) object->transform().SetLocalRotation(90.0f);
    SetSortingGroup(object, -290);
    auto* animator = object->GetComponent<platform::Animator>();
    if (!animator) return nullptr;
    // The object may have been used before, so the speed is set here and not taken from its last
    // use.
    animator->SetSpeed(1.0f);
    animator->Play("tips1");
    // Forget the hints that have run out before keeping another.
    std::erase_if(hintRoutines, [](const platform::RoutineHandle& handle) { return !handle.IsRunning(); });
    hintRoutines.push_back(StartRoutine(PlayHintDisappear(platform::ObjectRef<platform::Animator>(animator))));
    return animator;
}

// Only the animator's object being active is checked, not which spawn it belongs to. Call
// StopHintAni before hint objects are reused, or an old wait can close a newer hint early.
platform::Routine FrameAniManager::PlayHintDisappear(platform::ObjectRef<platform::Animator> animator) {
    co_await platform::WaitForSeconds{hint_last_time};
    platform::Animator* hint = animator.Get();
    if (hint && hint->gameObject()->activeInHierarchy()) hint->Play("tips3");
}

void FrameAniManager::StopHintAni() {
    // Stops only the pending waits for the closing state; the hint objects themselves are left as
    // they are.
    for (const auto& handle : hintRoutines) StopRoutine(handle);
    hintRoutines.clear();
}

// Starts one beam and registers it under both end ids, so a hit reported for either end finds the
// same object. An id used again replaces the earlier entry.
void FrameAniManager::PlayBreakEffect(float x, float y, float z, bool isHorizontal, uint64_t leftId, uint64_t rightId) {
    platform::GameObject* object = BattlePoolManager::getInstance().spwanFrame();
    auto* effect = object ? object->GetComponent<MatchEffect::BreakEffect>() : nullptr;
    if (!effect) return;
    effect->LeftId(leftId);
    effect->RightId(rightId);
    const platform::ObjectRef<FrameAniManager> self(this);
    // Called by the beam's Dispose when its life ends. The ids are copied into the callback
    // because it runs long after this call has returned. Erasing an id that BrokenBreakEffect has
    // already removed does nothing.
    effect->OnDespawn = [self, leftId, rightId](MatchEffect::BreakEffect& done) {
        destroy(done.gameObject());
        if (FrameAniManager* player = self.Get()) {
            player->breakEffects.erase(leftId);
            player->breakEffects.erase(rightId);
        }
    };
    breakEffects[leftId] = platform::ObjectRef<MatchEffect::BreakEffect>(effect);
    breakEffects[rightId] = platform::ObjectRef<MatchEffect::BreakEffect>(effect);
    if (isHorizontal)
        effect->PlayHorizontalMatch(x, y, z);
    else
        effect->PlayVerticalMatch(x, y, z);
}

void FrameAniManager::BrokenBreakEffect(uint64_t matchId, float x, float y, float z) {
    const auto found = breakEffects.find(matchId);
    if (found == breakEffects.end()) return;
    if (MatchEffect::BreakEffect* effect = found->second.Get()) effect->PlayBrokenAt(x, y, z, matchId);
    // An end can break only once: a second report for the same id finds no entry and returns
    // above. The other end keeps its entry, and the beam plays on until its life ends.
    breakEffects.erase(matchId);
}

void FrameAniManager::PlayExit(float x, float y, float z, MatchThree::CoordinateInt direction) {
    platform::GameObject* object = BattlePoolManager::getInstance().spwanFrame(78);
    if (!object) return;
    const float half = 0.5f * MatchConfig::Cof_TileHeight;
    const float dx = static_cast<float>(direction.column) * half, dy = static_cast<float>(direction.row) * half;
    // True only for a single step along one axis. (1, 0) has exactly one zero and a sum of 1, so
    // the marker moves half a cell that way; (0, 0), (1, -1) and (2, 0) all fail and leave it on
    // the given point.
    const bool straight = (direction.column == 0) != (direction.row == 0) && std::abs(direction.column + direction.row) == 1;
    object->transform().SetLocalPosition({straight ? x + dx : x, straight ? y + dy : y, z});
    // Down is 0 here, so this template points down at rest, while the one in PlayDirection points
    // up and uses the opposite angles.
    object->transform().SetLocalRotation(TurnFor(direction, 180.0f, 0.0f, -90.0f, 90.0f));
    SetSortingGroup(object, -118);
    // No release wait follows, so the marker stays after this call until something else gives it
    // back.
    if (auto* animator = object->GetComponent<platform::Animator>()) animator->Play("exit_breath");
}

void FrameAniManager::PlayDirection(float x, float y, float z, MatchThree::CoordinateInt direction) {
    platform::GameObject* object = BattlePoolManager::getInstance().spwanFrame(81);
    if (!object) return;
    object->transform().SetLocalPosition({x, y, z});
    object->transform().SetLocalRotation(TurnFor(direction, 0.0f, 180.0f, 90.0f, -90.0f));
    SetSortingGroup(object, -72);
    auto* animator = object->GetComponent<platform::Animator>();
    if (animator) animator->Play("direction");
    releaseWhenFinished(object, animator);
}

// ---- the colour bomb ---------------------------------------------------------------------------

void FrameAniManager::Play(float x, float y, float z, int32_t type, const MatchThree::MsgColorMatch& msg) {
    std::vector<uint64_t> targets;
    for (const auto& record : msg.willMatchRecordList) targets.push_back(record.piecesID);
    playColorBomb({x, y, z}, type, targets);
}

void FrameAniManager::Play(float x, float y, float z, int32_t type, const MatchThree::MsgColorWithNormalEffectMatch& msg) {
    std::vector<uint64_t> targets;
    // Empty entries in the list are skipped, as they have no id to aim at.
    for (const auto& pieces : msg.piecesRecordList)
        if (pieces) targets.push_back(pieces->ObjUUID());
    playColorBomb({x, y, z}, type, targets);
}

// Both colour-bomb messages end here as a plain list of ids. The ids are turned into object
// references now, before the routine's first wait, so a piece that leaves the board later simply
// yields null. Without a battle the list stays empty, and the ball still plays through to its
// burst.
void FrameAniManager::playColorBomb(platform::Vector3 start, int32_t type, const std::vector<uint64_t>& targetIds) {
    platform::GameObject* ball = BattlePoolManager::getInstance().spwanFrame(type);
    if (!ball) return;
    ball->transform().SetPosition(start);
    SetSortingGroup(ball, -74);
    std::vector<platform::ObjectRef<platform::GameObject>> targets;
    if (BattleManager* battle = BattleManager::getInstance())
        for (const uint64_t id : targetIds) targets.emplace_back(battle->getElementObject(id));
    StartRoutine(all_clear_eff(start, SpawnedRef(ball), std::move(targets)));
}

platform::Routine FrameAniManager::all_clear_eff(platform::Vector3 start, SpawnedRef ball,
                                                 std::vector<platform::ObjectRef<platform::GameObject>> targets) {
    // This wait is subtracted again from the last one, so the ball lasts the sum of the two match
    // wait times plus 0.048 s for each target still there. Ten such targets add about 0.48 s.
    co_await platform::WaitForSeconds{all_clear_bullet_wait_time};
    for (const auto& target : targets) {
        // A target whose piece has left the board meanwhile gets no bullet.
        const platform::GameObject* aim = target.Get();
        if (!aim) continue;
        const platform::Vector3 end = aim->transform().position();
        const float dx = start.x - end.x, dy = start.y - end.y, dz = start.z - 450.0f;
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The angle lies between the x axis and the line from target to start. The length check
        // avoids a division by zero, and the clamp keeps rounding from pushing the ratio outside
        // the range acos accepts.
        const float angle = length < 1e-15f ? 0.0f : std::acos(std::clamp(dx / length, -1.0f, 1.0f)) * platform::Quaternion::kDegrees;
        if (platform::GameObject* bullet = BattlePoolManager::getInstance().spwanFrame(71)) {
            bullet->transform().SetPosition(start);
            SetSortingGroup(bullet, -74);
            // acos gives 0 to 180 degrees and cannot tell above from below, so the sign comes from
            // y. A target straight above has dx = 0 and angle 90, which gives -180; one straight
            // below gives 0. The bullet template therefore points down at rest.
            bullet->transform().SetLocalRotation((end.y > start.y ? -angle : angle) - 90.0f);
            platform::Vector3 scale = bullet->transform().localScale();
            // Stretches the bullet to reach its target: at a length of 4.5 tile widths it keeps
            // its own y scale, and at 9 it is twice as long. The length includes the z part.
            scale.y *= length / (4.5f * MatchConfig::Cof_TileWidth);
            bullet->transform().SetLocalScale(scale);
            std::vector<platform::ObjectRef<platform::Animator>> animators;
            for (auto* animator : bullet->GetComponentsInChildren<platform::Animator>(true)) animators.emplace_back(animator);
            StartRoutine(YieldAniFinish(std::move(animators), &FrameAniManager::destroy, platform::ObjectRef<platform::GameObject>(bullet)));
        }
        // Bullets leave one after another. Targets that are gone skip this pause too, so they
        // leave no gap in the row.
        co_await platform::WaitForSeconds{0.048f};
    }
    co_await platform::WaitForSeconds{MatchConfig::Cof_ColorEffectMatchWaitTime_1 + MatchConfig::Cof_ColorEffectMatchWaitTime_2 -
                                      all_clear_bullet_wait_time};
    // Burst and sounds belong to this ball only: if it was despawned during the waits, none of
    // them is played.
    if (platform::GameObject* object = ball.Get()) {
        destroy(object);
        ParticleManager::getInstance()->PlayParticles(start.x, start.y, start.z, 44);
        if (AudioManager* audio = GameApp::App().AudioMgr()) {
            audio->StopSFX(35);
            audio->PlaySFX(36, 0.0f, -1.0f, false);
        }
    }
}

// ---- the penguin -------------------------------------------------------------------------------

void FrameAniManager::Play(platform::GameObject* object, int32_t type) {
    if (!object) return;
    platform::GameObject* effect = BattlePoolManager::getInstance().spwanFrame(type);
    if (!effect) return;
    // Read before the object's rotation is copied over it, because the choice of start state below
    // compares the two.
    const float spawned = effect->transform().rotation();
    effect->transform().SetLocalPosition(object->transform().position());
    effect->transform().SetLocalScale(object->transform().localScale());
    effect->transform().SetRotation(object->transform().rotation());
    // Other types are only placed over the object; they get no state and no release wait from
    // here.
    if (type != 75) return;
    SetSortingGroup(effect, 1);
    auto* animator = effect->GetComponent<platform::Animator>();
    if (!animator) return;
    const float copied = effect->transform().rotation();
    // The dot product is the cosine of half the angle between the rotations. Equal rotations give
    // 1 and a quarter turn about 0.71, so the limit lets through only differences of roughly 0.16
    // degrees.
    const bool unturned = platform::Quaternion::Dot(platform::Quaternion::Euler({0.0f, 0.0f, copied}),
                                                    platform::Quaternion::Euler({0.0f, 0.0f, spawned})) > 0.999999f;
    animator->Play(unturned ? "penguin_y_start" : "penguin_x_start");
    StartRoutine(YieldAniFinish(platform::ObjectRef<platform::Animator>(animator)));
}

platform::Routine FrameAniManager::YieldAniFinish(platform::ObjectRef<platform::Animator> animator) {
    platform::Animator* start = animator.Get();
    if (!start) co_return;
    // Runs the penguin in stages: wait for the start state to end, play the collect state, fly to
    // the mission icon if the battle has one to fly to, and release when both flight and animation
    // are over.
    const SpawnedRef penguin(start->gameObject());
    while (true) {
        platform::Animator* playing = animator.Get();
        if (!playing || !penguin.Get()) co_return;
        if (IsFinished(*playing)) break;
        co_await platform::NextFrame{};
    }
    platform::GameObject* object = penguin.Get();
    // The loop has just checked both references and nothing has suspended since, so they can be
    // used here without another check.
    animator.Get()->Play("penguin_collect");
    SetSortingGroup(object, 1);
    // Held until the flight lands: a penguin given back mid-flight would be moved (and counted)
    // while the pool hands it to someone else.
    const auto flying = std::make_shared<bool>(false);
    BattleManager* battle = BattleManager::getInstance();
    if (battle && battle->m_battleType != static_cast<int32_t>(BattleType::nightmare)) {
        const platform::Vector3 icon = battle->GetLuaBattleActions().GetMissionTargetPosition(MatchThree::Mission_BearBottomIce);
        *flying = true;
        // The flag is lowered in onKill, so a flight cut short by the battle's exit also ends the
        // wait below, while the mission is counted in onComplete and so only for a penguin that
        // landed. It is shared because the tween can outlive this routine. Without a battle, or in
        // a nightmare one, it stays false and no flight is awaited.
        BattleTweens([&] {
            auto move = platform::moveTo(platform::tweenManagerOf(engine()), object->transform(), icon, 0.8f);
            move->setEase(platform::Ease::InOutSine)
                .setTarget(object, penguin.Alive())
                .onComplete([] {
                    if (BattleManager* current = BattleManager::getInstance())
                        current->ReportMission(MatchThree::Mission_BearBottomIce, 1);
                })
                .onKill([flying] { *flying = false; });
            return move;
        });
    }
    // The animator's time had reached 1 in the start state; this pause lies between starting the
    // collect state and the next reading of that time.
    co_await platform::WaitForSeconds{0.016f};
    while (*flying) co_await platform::NextFrame{};
    if (!penguin.Get()) co_return;
    co_await YieldAniFinish(animator, &FrameAniManager::destroy, platform::ObjectRef<platform::GameObject>(penguin.Get()));
}

// ---- the add-steps animation -------------------------------------------------------------------

void FrameAniManager::PlayAddStep(float x, float y, float z, int32_t step) {
    MatchThree::GameDirector* director = MatchThree::GameDirector::getInstanceIfExists();
    if (!director) return;  // no engine, no steps to count
    // The director's count is taken to include the new steps already, so the animation starts
    // below it: with 8 steps left after a gain of 5, the label first shows 3.
    remainStep = director->getRemainStep();
    aniStartStep = remainStep - step;
    platform::GameObject* object = BattleUtils::InstantiateTemplate("eff_addstep");
    if (!object) return;
    object->transform().SetLocalScale(platform::Vector3::One());
    object->transform().SetLocalPosition({x, y, z});
    BattleManager* battle = BattleManager::getInstance();
    platform::GameObject* counter = battle ? battle->GetLuaBattleActions().GetBattleUITransform("Top/StepPanel/TextStepRemain") : nullptr;
    if (counter)
        if (auto* text = counter->GetComponent<platform::Text>()) text->SetText(std::to_string(aniStartStep));

    const platform::ObjectRef<platform::GameObject> effect(object);
    const platform::ObjectRef<FrameAniManager> self(this);
    platform::TweenManager& tweens = platform::tweenManagerOf(engine());
    // The timeline: at 0 s the sound and animation start and the label begins to grow, at 0.4 s it
    // is at 1.2 times and shrinks back, at 0.8 s the script updates the step display, and at 1.1 s
    // the effect is destroyed. The callbacks look their objects up again, as each may be gone by
    // then.
    BattleTweens([&] {
        auto sequence = tweens.sequence();
        sequence->insertCallback(0.0f, [effect, self, step] {
            if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(47, 0.0f, -1.0f, false);
            if (platform::GameObject* shown = effect.Get())
                if (auto* animator = shown->GetComponent<platform::Animator>()) animator->Play("add_step_start_2");
            if (FrameAniManager* player = self.Get()) player->aniStartStep += step;
        });
        if (counter) {
            const auto pulse = [&](float to, float duration) {
                auto scale = platform::scaleTo(tweens, counter->transform(), {to, to, to}, duration);
                // Each pulse is tied to the label and not to the effect, so it ends if the label
                // is destroyed first.
                scale->setTarget(counter, platform::aliveWhile(*counter));
                return scale;
            };
            auto grow = pulse(1.2f, 0.4f);
            grow->setEase(platform::Ease::InExpo);
            sequence->insert(0.0f, grow);
            sequence->insert(0.4f, pulse(1.0f, 0.4f));
        }
        sequence->insertCallback(0.8f, [] {
            if (BattleManager* current = BattleManager::getInstance()) current->GetLuaBattleActions().UpdateStep();
        });
        // Gone at 1.1 s, or with the battle when it exits first.
        sequence->insertCallback(1.1f, [effect] { platform::Object::Destroy(effect.Get()); });
        sequence->onKill([effect] { platform::Object::Destroy(effect.Get()); });
        return sequence;
    });
}
