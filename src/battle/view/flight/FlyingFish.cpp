/*
 * Flies a rocket along a tweened path while a per-frame update turns it toward its motion. Setup
 * stores the caller's completion and passes Move a callback to Complete, which stops the turning,
 * restores the rotations and then reports the end. The tween and LateUpdate share rotateSpeed: the
 * tween's update sets it from the time flown, and LateUpdate uses it as the turning limit.
 */
#include "battle/view/flight/FlyingFish.h"

#include <utility>

#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManager.h"
#include "battle/view/flight/RocketPath.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TransformTweens.h"

namespace {

void setChildRotation(platform::GameObject& object, float degrees) {
    if (object.childCount() > 0) object.GetChild(0)->transform().SetLocalRotation(degrees);
}

}  // namespace

void BaseFlyingFish::Setup(const MatchThree::FishFlyInfo& flyInfo, int32_t index, int32_t maxIndex, float flyStartTime,
                           Completion onComplete) {
    // Stored before Move, which may finish within the call when the group has no rockets.
    m_onComplete = std::move(onComplete);
    // The object flies turned; its art is kept upright by the opposite turn of its first child.
    transform().SetLocalRotation(-45.0f);
    setChildRotation(*gameObject(), 45.0f);
    m_autoMove = false;
    Move(flyInfo, index, maxIndex, flyStartTime, [this] { Complete(); });
}

void BaseFlyingFish::StartAutoMove(float /*maxTime*/) {
    m_autoMove = true;
    m_lastPosition = transform().position();
}

void BaseFlyingFish::Complete() {
    m_autoMove = false;
    transform().SetLocalRotation(0.0f);
    setChildRotation(*gameObject(), 0.0f);
    // Taken out first: the completion may despawn the object or start a new flight on it.
    Completion done = std::move(m_onComplete);
    m_onComplete = nullptr;
    if (done) done();
}

// Steps of up to 0.01 units are skipped without storing the position, so slow motion adds up until
// its direction is clear.
void BaseFlyingFish::LateUpdate() {
    if (!m_autoMove) return;
    const platform::Vector3 position = transform().position();
    const float dx = position.x - m_lastPosition.x;
    const float dy = position.y - m_lastPosition.y;
    if (dx * dx + dy * dy <= 1e-4f) return;
    // The object's up direction turns toward the motion.
    transform().RotateUpTowards({dx, dy, 0.0f}, rotateSpeed);
    m_lastPosition = position;
}

void FlyingFish::InitRocketMove() {
    m_flyTime = 0.0f;
    rotateSpeed = 15.0f;
}

void FlyingFish::Move(const MatchThree::FishFlyInfo& flyInfo, int32_t index, int32_t maxIndex, float flyStartTime, Completion onComplete) {
    if (maxIndex < 1) {
        if (onComplete) onComplete();
        return;
    }
    const float time = RocketPath::FlyTime(flyStartTime);
    RocketFly(flyInfo, index, maxIndex, std::move(onComplete), time);
    // Started after the tween is set up; the last position is taken here, so the first turn
    // follows movement from this point.
    StartAutoMove(time);
}

void FlyingFish::RocketFly(const MatchThree::FishFlyInfo& flyInfo, int32_t index, int32_t maxIndex, Completion onComplete, float time) {
    InitRocketMove();
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    const platform::Vector3 start = BattleCoordinate::GetPosition(flyInfo.startColumn, flyInfo.startRow);
    const platform::Vector3 target = BattleCoordinate::GetPosition(flyInfo.targetColumn, flyInfo.targetRow);
    auto& tweens = platform::tweenManagerOf(*engine);
    // An older tween on this transform would compete with the new one for its position.
    tweens.killTarget(&transform());
    // Moves onComplete into the tween and captures locals by reference, so it may run just once
    // and only before this function returns.
    const auto make = [&] {
        auto path = platform::pathTo(tweens, transform(), RocketPath::Build(start, target, index, maxIndex), time, {}, platform::Space::Local);
        path->setTarget(&transform(), platform::aliveWhile(*gameObject()));
        // The custom curve needs both the flag and a curve that is set; otherwise the plain ease
        // applies.
        if (useCustomAnimationEase && multiFishCustomAnimationEase) path->setEaseCurve(multiFishCustomAnimationEase);
        else path->setEase(animationEase);
        path->onUpdate([this, engine] {
            m_flyTime += engine->time().deltaTime();
            rotateSpeed = RocketPath::RotateSpeed(m_flyTime);
        });
        path->onComplete(std::move(onComplete));
        return path;
    };
    // Inside a battle the tween is created through the battle's scope; without one it is created
    // directly.
    if (BattleManager* battle = BattleManager::getInstance()) battle->scopedTweens(make);
    else make();
}
