/*
 * Flies an object between two points with delayed calls on the battle: one starts the flight after
 * the wait, the other ends it. Both ask a SpawnedRef whether this spawn is still current, so an
 * object the pool took back is neither started nor reported.
 */
#include "battle/elements/blockers/MissionFlight.h"

#include <memory>
#include <utility>

#include "battle/view/BattleManager.h"
#include "battle/view/flight/FishAnimation.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/SpawnedRef.h"
#include "platform/core/GameObject.h"

namespace MissionFlight {

namespace {

void start(platform::GameObject& object, platform::Vector3 from, platform::Vector3 to, float flyTime) {
    // An existing component is reused, so a second flight does not stack another on the object.
    auto* flight = object.GetComponent<FishAnimation>();
    if (!flight) flight = object.AddComponent<FishAnimation>();
    flight->PlayBezierFly(to, from, flyTime);
    flight->SetEaseInOutSine();
}

}  // namespace

void Fly(platform::GameObject* object, platform::Vector3 from, platform::Vector3 to, float wait, float flyTime, Arrival arrived) {
    if (!object) return;
    // The object is ours while the pool counts the same spawn of it.
    const SpawnedRef spawn(object);
    const platform::ObjectRef<platform::GameObject> ref(object);
    const auto ours = [spawn] { return spawn.Get(); };
    if (wait <= 0.0f)
        start(*object, from, to, flyTime);
    else
        BattleManager::DelayedCall(wait, [ours, from, to, flyTime] {
            if (platform::GameObject* flying = ours()) start(*flying, from, to, flyTime);
        }, object);
    // Counted from the call to Fly, not from the start of the flight: a wait of 0.16 and a flight
    // of 0.8 end at 0.96 s.
    BattleManager::DelayedCall(wait + flyTime, [ref, ours, arrived = std::move(arrived)] {
        platform::GameObject* flying = ours();
        // A flight the pool took back leaves no flight component on the pooled object either.
        platform::GameObject* landed = flying ? flying : ref.Get();
        if (landed && (flying || BattlePoolManager::getInstance().SpawnSerial(landed) == 0))
            platform::Object::Destroy(landed->GetComponent<FishAnimation>());
        if (flying && arrived) arrived(flying);
    }, object);
}

}  // namespace MissionFlight
