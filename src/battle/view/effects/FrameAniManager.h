#pragma once
// Plays the battle's pooled frame animations (animator states) and gives each back to the pool
// when its state has finished; runs the line-break beams, exit markers, flow arrows and the idle
// move hint; other views host their own frame-stepped routines here.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/foundation/CoordinateInt.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace MatchEffect {
class BreakEffect;
}  // namespace MatchEffect

class FrameAniManager : public platform::Component {
public:
    using Release = std::function<void(platform::GameObject*)>;

    // The player; a new one on a scene object of its own whenever the last one is gone.
    static FrameAniManager* getInstance();

    void Play(float x, float y, float z, int32_t type);
    // The idle move hint; the caller keeps the animator and gives the object back itself.
    platform::Animator* Play(float x, float y, float z, int32_t type, bool isRotate);
    void PlayBreakEffect(float x, float y, float z, bool isHorizontal, uint64_t leftId, uint64_t rightId);
    void BrokenBreakEffect(uint64_t matchId, float x, float y, float z);
    void PlayExit(float x, float y, float z, MatchThree::CoordinateInt direction);
    void PlayDirection(float x, float y, float z, MatchThree::CoordinateInt direction);
    // Ends the move hints' fade-out waits. Other waits hosted here run on: an effect whose release
    // is pending is still given back.
    void StopHintAni();

    // Gives the object back to the pool and takes it out of the element map.
    static void destroy(platform::GameObject* object);
    // Waits until the animator's state has finished, then releases the object; ends without a
    // release when the object has become inactive or has gone back to the pool meanwhile.
    platform::Routine YieldAniFinish(platform::ObjectRef<platform::Animator> animator, Release release,
                                     platform::ObjectRef<platform::GameObject> object);

    float hint_last_time = 5.0f;

protected:
    void OnDestroy() override { breakEffects.clear(); }

private:
    platform::Routine PlayHintDisappear(platform::ObjectRef<platform::Animator> animator);
    platform::Routine DesetroyParticle(platform::ObjectRef<platform::GameObject> object, uint64_t serial, float length);
    void releaseWhenFinished(platform::GameObject* object, platform::Animator* animator);

    static platform::ObjectRef<FrameAniManager> instance;
    std::unordered_map<uint64_t, platform::ObjectRef<MatchEffect::BreakEffect>> breakEffects;
    std::vector<platform::RoutineHandle> hintRoutines;
};
