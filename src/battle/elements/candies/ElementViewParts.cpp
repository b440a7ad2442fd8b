/*
 * Gives element views helpers to find parts, play and sort them, and report missions. Lookups
 * return null for a missing part, and the play and set helpers ignore null, so calls can be nested
 * without checks. Battle, director and engine are fetched on each call; when one is absent,
 * queries answer with zero, false or the origin. CollectToMission joins the pool, the curve flight
 * and OnceReport into one collect effect.
 */
#include "battle/elements/candies/ElementViewParts.h"

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/flight/CurveAnimation.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/SpawnedRef.h"
#include "engine/turn/GameDirector.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/RendererComponent.h"
#include "platform/render/components/SortingGroup.h"

using namespace MatchThree;

namespace ElementParts {

platform::GameObject* Child(const platform::GameObject* root, const std::string& path) {
    return root ? root->FindChild(path) : nullptr;
}

platform::SkeletonPlayer* SkeletonAt(const platform::GameObject* root, const std::string& path) {
    platform::GameObject* part = Child(root, path);
    return part ? part->GetComponent<platform::SkeletonPlayer>() : nullptr;
}

// Unlike SkeletonAt, which reads only the named object, this also searches below it.
platform::Animator* AnimatorAt(const platform::GameObject* root, const std::string& path) {
    platform::GameObject* part = Child(root, path);
    return part ? part->GetComponentInChildren<platform::Animator>(true) : nullptr;
}

void PlayOnce(platform::SkeletonPlayer* skeleton, const std::string& animation, std::function<void()> onComplete, SkeletonEvent onEvent,
              bool append) {
    if (!skeleton || !skeleton->valid()) return;
    BattleUtils::PlaySkeletonAnimation(skeleton, animation, false, append, std::move(onEvent),
                                       [onComplete = std::move(onComplete)](platform::TrackEntry*) {
                                           // The wrapper drops the track entry argument and lets
                                           // callers pass an empty onComplete.
                                           if (onComplete) onComplete();
                                       });
}

void PlayLoop(platform::SkeletonPlayer* skeleton, const std::string& animation) {
    if (skeleton && skeleton->valid()) skeleton->state().SetAnimation(0, animation, true);
}

void ClearState(platform::SkeletonPlayer* skeleton) {
    if (!skeleton || !skeleton->valid()) return;
    // Clearing the tracks stops playback; the setup pose then undoes what the last animation left
    // on the skeleton.
    skeleton->state().ClearTracks();
    skeleton->SetToSetupPose();
}

void SetDrawn(platform::GameObject* part, bool drawn) {
    if (!part) return;
    for (auto* renderer : part->GetComponentsInChildren<platform::RendererComponent>(true)) renderer->SetEnabled(drawn);
}

void SetActive(platform::GameObject* part, bool active) {
    if (part) part->SetActive(active);
}

void SetSortingOrder(platform::GameObject* part, int32_t order) {
    if (!part) return;
    // A part may carry a sorting group, a renderer or both, and each found gets the order.
    // Children are not visited.
    if (auto* group = part->GetComponent<platform::SortingGroup>()) group->SetSortingOrder(order);
    if (auto* renderer = part->GetComponent<platform::RendererComponent>()) renderer->SetSortingOrder(order);
}

void PlayState(platform::Animator* animator, const std::string& state, float normalizedTime) {
    if (!animator) return;
    animator->Play(state, normalizedTime);
    // The zero-length update applies the new state now, so the old pose is not drawn for another
    // frame.
    animator->Update(0.0f);
}

void PlaySound(int32_t id) {
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(id, 0.0f, -1.0f, false);
}

platform::Vector3 CellPosition(int32_t column, int32_t row) {
    const GameDirector* director = GameDirector::getInstanceIfExists();
    if (!director) return {};
    const MatchVec2 point = director->pointForColumnRow(column, row);
    const platform::Vector3 local{point.x, point.y, 0.0f};
    const BattleManager* battle = BattleManager::getInstance();
    const platform::GameObject* root = battle ? battle->ElementRootObject.Get() : nullptr;
    // The director's point is local to the element root, so it goes through the root's transform;
    // without a root the local point is returned as it is. z is zeroed afterwards because the
    // transform may add depth.
    platform::Vector3 world = root ? root->transform().TransformPoint(local) : local;
    world.z = 0.0f;
    return world;
}

float RandomValue() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->random().value() : 0.0f;
}

int64_t ClockMilliseconds() {
    platform::Engine* engine = platform::Engine::Current();
    // Scaled before the cast so fractions of a second survive: 1.2345 seconds gives 1234.
    return engine ? static_cast<int64_t>(engine->time().unscaledTime() * 1000.0) : 0;
}

bool IsNightmare() {
    const BattleManager* battle = BattleManager::getInstance();
    return battle && battle->m_battleType == static_cast<int32_t>(BattleType::nightmare);
}

bool HasMission(MissionTypeEnum mission) {
    const GameDirector* director = GameDirector::getInstanceIfExists();
    return director && director->getMissionProgress().contains(mission);
}

platform::Vector3 MissionTarget(MissionTypeEnum mission) {
    BattleManager* battle = BattleManager::getInstance();
    return battle ? battle->GetLuaBattleActions().GetMissionTargetPosition(mission) : platform::Vector3{};
}

void ReportMission(MissionTypeEnum mission, int32_t count) {
    if (BattleManager* battle = BattleManager::getInstance()) battle->ReportMission(mission, count);
}

void After(float delay, bool unscaled, std::function<void()> callback) {
    if (!unscaled) {
        BattleManager::DelayedCall(delay, std::move(callback), nullptr);
        return;
    }
    // The lambda captures locals by reference and moves callback out, so it relies on Make running
    // it once, before returning.
    BattleTweens::Make([&](platform::TweenManager& tweens) { return tweens.delayedCall(delay, std::move(callback), true); });
}

// The flag lives behind a shared pointer, so copies captured by different callbacks share it: once
// one has fired, the others do nothing.
OnceReport::OnceReport(MissionTypeEnum mission, int32_t count) : mission(mission), count(count), sent(std::make_shared<bool>(false)) {}

void OnceReport::operator()() {
    // The flag is set before the report goes out, so a call made from within ReportMission is
    // already ignored.
    if (*sent) return;
    *sent = true;
    ReportMission(mission, count);
}

platform::GameObject* CollectToMission(int32_t poolKey, platform::Vector3 from, MissionTypeEnum mission, int32_t count, float delay) {
    BattlePoolManager& pool = BattlePoolManager::getInstance();
    platform::GameObject* effect = pool.spwanFrame(poolKey);
    BattleManager* battle = BattleManager::getInstance();
    if (!effect || !battle) return nullptr;
    // Parented with local values kept, so the world position has to be set after this; set
    // earlier, the new parent would shift it.
    if (platform::GameObject* root = battle->EffRootObject.Get()) effect->SetParent(root, false);
    effect->transform().SetPosition(from);
    const SpawnedRef spawn(effect);
    OnceReport report(mission, count);
    // On arrival the mission is reported first, then the effect is released. The lambda is mutable
    // because calling OnceReport is not a const operation.
    CurveAnimation::CollectMissionTarget(effect, from, MissionTarget(mission), [spawn, report]() mutable {
        report();
        spawn.Release();
    }, delay);
    return effect;
}

}  // namespace ElementParts
