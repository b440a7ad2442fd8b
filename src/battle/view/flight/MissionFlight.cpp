#include "battle/view/flight/MissionFlight.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "battle/view/BattleManager.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/flight/FishAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"

namespace MissionFlight {

namespace {

// The object while it is the flight's: the same spawn, or alive when it never came from the pool.
struct Flown {
    SpawnedRef spawn;
    platform::ObjectRef<platform::GameObject> object;

    platform::GameObject* Get() const { return spawn.Serial() != 0 ? spawn.Get() : object.Get(); }
};

}  // namespace

float LandingTime(const Path& path) {
    const float flown = path.wait + path.flyTime;
    return path.shrink ? std::max(flown, path.shrink->delay + path.shrink->time) : flown;
}

void Fly(platform::GameObject* object, const Path& path, Arrival arrived) {
    if (!object) return;
    const Flown flown{SpawnedRef(object), platform::ObjectRef<platform::GameObject>(object)};
    // The flight component of this flight, taken off at its landing even when the pool has handed
    // the object out again meanwhile.
    auto flight = std::make_shared<platform::ObjectRef<FishAnimation>>();
    const auto start = [flown, flight, from = path.from, to = path.to, flyTime = path.flyTime] {
        platform::GameObject* flying = flown.Get();
        if (!flying) return;
        auto* animation = flying->AddComponent<FishAnimation>();
        animation->PlayBezierFly(to, from, flyTime);
        animation->SetEaseInOutSine();
        *flight = platform::ObjectRef<FishAnimation>(animation);
    };
    if (path.wait <= 0.0f)
        start();
    else
        BattleManager::DelayedCall(path.wait, start, object);
    if (const auto& shrink = path.shrink) {
        BattleTweens::Make([&](platform::TweenManager& tweens) {
            auto tween = platform::scaleTo(tweens, object->transform(), platform::Vector3::One() * shrink->scale, shrink->time);
            tween->setEase(platform::Ease::InQuart).setDelay(shrink->delay).setTarget(&object->transform(), [flown] { return flown.Get() != nullptr; });
            return tween;
        });
    }
    BattleManager::DelayedCall(LandingTime(path), [flown, flight, arrived = std::move(arrived)] {
        platform::Object::Destroy(flight->Get());
        if (arrived) arrived(flown.spawn);
    }, object);
}

}  // namespace MissionFlight
