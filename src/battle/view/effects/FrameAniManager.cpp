#include "battle/view/effects/FrameAniManager.h"

#include <algorithm>
#include <utility>

#include "battle/view/BattleManager.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/effects/BreakEffect.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/foundation/MatchConfig.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SortingGroup.h"
#include "platform/render/components/SpriteRenderer.h"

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

}  // namespace

FrameAniManager* FrameAniManager::getInstance() {
    if (!instance) {
        platform::GameObject* object = platform::GameObject::Create("FrameAniManager");
        instance = platform::ObjectRef<FrameAniManager>(object->AddComponent<FrameAniManager>());
    }
    return instance.Get();
}

void FrameAniManager::destroy(platform::GameObject* object) {
    if (!object) return;
    BattlePoolManager::getInstance().despawnObject(object);
    if (BattleManager* battle = BattleManager::getInstance()) battle->removeElementObject(object);
}

platform::Routine FrameAniManager::YieldAniFinish(platform::ObjectRef<platform::Animator> animator, Release release,
                                                  platform::ObjectRef<platform::GameObject> object) {
    const uint64_t serial = BattlePoolManager::getInstance().SpawnSerial(object.Get());
    while (true) {
        platform::GameObject* target = object.Get();
        platform::Animator* playing = animator.Get();
        if (!target || !playing || !target->activeInHierarchy()) co_return;
        if (playing->normalizedTime() >= 1.0f) break;
        co_await platform::NextFrame{};
    }
    // Released only while the object is still the one this wait was started for.
    if (platform::GameObject* target = object.Get(); target && BattlePoolManager::getInstance().SpawnSerial(target) == serial)
        release(target);
}

void FrameAniManager::releaseWhenFinished(platform::GameObject* object, platform::Animator* animator) {
    if (!animator) return;  // nothing here releases an object without an animator
    StartRoutine(YieldAniFinish(platform::ObjectRef<platform::Animator>(animator), &FrameAniManager::destroy,
                                platform::ObjectRef<platform::GameObject>(object)));
}

platform::Routine FrameAniManager::DesetroyParticle(platform::ObjectRef<platform::GameObject> object, uint64_t serial, float length) {
    co_await platform::WaitForSeconds{length};
    if (platform::GameObject* target = object.Get(); target && BattlePoolManager::getInstance().SpawnSerial(target) == serial)
        destroy(target);
}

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
        case 72: {
            for (auto* system : object->GetComponentsInChildren<platform::ParticleSystem>(true)) system->Play(false);
            const uint64_t serial = BattlePoolManager::getInstance().SpawnSerial(object);
            StartRoutine(DesetroyParticle(platform::ObjectRef<platform::GameObject>(object), serial,
                                          ParticleManager::ParticleSystemLength(object)));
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

platform::Animator* FrameAniManager::Play(float x, float y, float z, int32_t type, bool isRotate) {
    platform::GameObject* object = BattlePoolManager::getInstance().spwanFrame(type);
    if (!object) return nullptr;
    object->transform().SetLocalPosition({x, y, z});
    if (isRotate) object->transform().SetLocalRotation(90.0f);
    SetSortingGroup(object, -290);
    auto* animator = object->GetComponent<platform::Animator>();
    if (!animator) return nullptr;
    animator->SetSpeed(1.0f);
    animator->Play("tips1");
    // Forget the hints that have run out before keeping another.
    std::erase_if(hintRoutines, [](const platform::RoutineHandle& handle) { return !handle.IsRunning(); });
    hintRoutines.push_back(StartRoutine(PlayHintDisappear(platform::ObjectRef<platform::Animator>(animator))));
    return animator;
}

platform::Routine FrameAniManager::PlayHintDisappear(platform::ObjectRef<platform::Animator> animator) {
    co_await platform::WaitForSeconds{hint_last_time};
    platform::Animator* hint = animator.Get();
    if (hint && hint->gameObject()->activeInHierarchy()) hint->Play("tips3");
}

void FrameAniManager::StopHintAni() {
    for (const auto& handle : hintRoutines) StopRoutine(handle);
    hintRoutines.clear();
}

void FrameAniManager::PlayBreakEffect(float x, float y, float z, bool isHorizontal, uint64_t leftId, uint64_t rightId) {
    platform::GameObject* object = BattlePoolManager::getInstance().spwanFrame();
    auto* effect = object ? object->GetComponent<MatchEffect::BreakEffect>() : nullptr;
    if (!effect) return;
    effect->LeftId(leftId);
    effect->RightId(rightId);
    const platform::ObjectRef<FrameAniManager> self(this);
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
    breakEffects.erase(matchId);
}

void FrameAniManager::PlayExit(float x, float y, float z, MatchThree::CoordinateInt direction) {
    platform::GameObject* object = BattlePoolManager::getInstance().spwanFrame(78);
    if (!object) return;
    const float half = 0.5f * MatchConfig::Cof_TileHeight;
    const float dx = static_cast<float>(direction.column) * half, dy = static_cast<float>(direction.row) * half;
    const bool straight = (direction.column == 0) != (direction.row == 0) && std::abs(direction.column + direction.row) == 1;
    object->transform().SetLocalPosition({straight ? x + dx : x, straight ? y + dy : y, z});
    object->transform().SetLocalRotation(TurnFor(direction, 180.0f, 0.0f, -90.0f, 90.0f));
    SetSortingGroup(object, -118);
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
