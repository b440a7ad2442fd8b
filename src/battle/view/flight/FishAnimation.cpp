/*
 * Drives a FishFlight from the component's frame update and turns its results into scene changes.
 * The play calls put the object at its start before handing the same points to the flight, and
 * Update then copies back whatever position and rotation a step yields. When a step reports a
 * fish's arrival, the rocket child is hidden, the blast is played and a delayed call takes the
 * object out of the battle.
 */
#include "battle/view/flight/FishAnimation.h"

#include "battle/view/BattleManager.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/pool/SpawnedRef.h"
#include "battle/view/pool/PoolKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

void FishAnimation::Play(platform::Vector3 target, platform::Vector3 start, MatchThree::FishMixType MixType, int32_t FishFish_Numb,
                         float /*angle*/) {
    transform().SetLocalPosition(start);
    flight.Play(target, start, MixType, FishFish_Numb);
}

void FishAnimation::PlayBezierFly(platform::Vector3 target, platform::Vector3 start, float fly_time) {
    transform().SetLocalPosition(start);
    flight.PlayBezierFly(target, start, fly_time);
}

void FishAnimation::PlayBezierRewardFly(platform::Vector3 target, platform::Vector3 start, float fly_time) {
    transform().SetLocalPosition(start);
    flight.PlayBezierRewardFly(target, start, fly_time);
}

void FishAnimation::Update() {
    // A step leaves position or rotation empty when it has nothing new, and the transform then
    // keeps its value.
    const FishFlight::StepResult step = flight.Step(engine().time().deltaTime(), transform().position());
    if (step.position) transform().SetLocalPosition(*step.position);
    if (step.rotation) transform().SetLocalRotation(*step.rotation);
    if (step.fishArrived) arrive();
}

void FishAnimation::arrive() {
    platform::GameObject* fish = gameObject();
    platform::GameObject* rocket = fish->FindChild(kRocketChild);
    if (rocket) rocket->SetActive(false);
    const platform::Vector3 target = flight.target;
    ParticleManager::getInstance()->PlayParticles(target.x, target.y, target.z, static_cast<int32_t>(ParticalType::fly_bomb));
    const SpawnedRef spawn(fish);
    const platform::ObjectRef<platform::GameObject> rocketRef(rocket);
    // The rocket is shown again before the spawn is checked, so an object already handed out anew
    // does not stay without it.
    BattleManager::DelayedCall(kReturnDelay, [spawn, rocketRef] {
        if (platform::GameObject* child = rocketRef.Get()) child->SetActive(true);
        platform::GameObject* object = spawn.Get();
        // A fish given back (and maybe handed out again) meanwhile belongs to someone else now.
        if (!object) return;
        spawn.Release();
        if (BattleManager* battle = BattleManager::getInstance()) battle->removeElementObject(object);
    }, fish);
}
