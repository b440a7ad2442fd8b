#pragma once
// Plays the battle's pooled frame animations (animator states) and gives each back to the pool
// when its state has finished; runs the line-break beams, the colour bomb's ball and bullets, the
// penguin collect, exit markers, flow arrows, the idle move hint and the add-steps animation;
// other views host their own frame-stepped routines here.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "battle/view/pool/SpawnedRef.h"
#include "engine/foundation/CoordinateInt.h"
#include "platform/core/Vector.h"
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

namespace MatchThree {
class MsgColorMatch;
class MsgColorWithNormalEffectMatch;
}  // namespace MatchThree

class FrameAniManager : public platform::Component {
public:
    using Release = std::function<void(platform::GameObject*)>;

    // The player; a new one on a scene object of its own whenever the last one is gone.
    static FrameAniManager* getInstance();

    void Play(float x, float y, float z, int32_t type);
    // The colour bomb's ball at the position and one bullet to each target piece in turn.
    void Play(float x, float y, float z, int32_t type, const MatchThree::MsgColorMatch& msg);
    void Play(float x, float y, float z, int32_t type, const MatchThree::MsgColorWithNormalEffectMatch& msg);
    // Put over the object (the bear of a bear-bottom ice); type 75 is the penguin that then
    // flies to its mission icon.
    void Play(platform::GameObject* object, int32_t type);
    // The idle move hint; the caller keeps the animator and gives the object back itself.
    platform::Animator* Play(float x, float y, float z, int32_t type, bool isRotate);
    void PlayBreakEffect(float x, float y, float z, bool isHorizontal, uint64_t leftId, uint64_t rightId);
    void BrokenBreakEffect(uint64_t matchId, float x, float y, float z);
    void PlayExit(float x, float y, float z, MatchThree::CoordinateInt direction);
    void PlayDirection(float x, float y, float z, MatchThree::CoordinateInt direction);
    // After steps are added: the step counter counts up from the old number with a pulse.
    void PlayAddStep(float x, float y, float z, int32_t step);
    // Ends the move hints' fade-out waits. Other waits hosted here run on: an effect whose release
    // is pending is still given back.
    void StopHintAni();

    // Seconds one play of the object's particle systems lasts, as the particle player counts it.
    static float ParticleSystemLength(const platform::GameObject* object);
    // Gives the object back to the pool and takes it out of the element map.
    static void destroy(platform::GameObject* object);
    // Waits until the animator's state has finished, then releases the object; ends without a
    // release when the object has become inactive or has gone back to the pool meanwhile.
    platform::Routine YieldAniFinish(platform::ObjectRef<platform::Animator> animator, Release release,
                                     platform::ObjectRef<platform::GameObject> object);
    // Waits until every animator of the list has finished; the release comes a frame later.
    platform::Routine YieldAniFinish(std::vector<platform::ObjectRef<platform::Animator>> animators, Release release,
                                     platform::ObjectRef<platform::GameObject> object);

    float hint_last_time = 5.0f;
    float all_clear_bullet_wait_time = 0.16f;
    int32_t remainStep = 0;
    int32_t aniStartStep = 0;

protected:
    void OnDestroy() override { breakEffects.clear(); }

private:
    platform::Routine PlayHintDisappear(platform::ObjectRef<platform::Animator> animator);
    platform::Routine DesetroyParticle(SpawnedRef object, float length);
    void releaseWhenFinished(platform::GameObject* object, platform::Animator* animator);
    void playColorBomb(platform::Vector3 start, int32_t type, const std::vector<uint64_t>& targetIds);
    platform::Routine all_clear_eff(platform::Vector3 start, SpawnedRef ball,
                                    std::vector<platform::ObjectRef<platform::GameObject>> targets);
    // The penguin: its start state, then the collect state and the flight to the mission icon.
    platform::Routine YieldAniFinish(platform::ObjectRef<platform::Animator> animator);

    static platform::ObjectRef<FrameAniManager> instance;
    std::unordered_map<uint64_t, platform::ObjectRef<MatchEffect::BreakEffect>> breakEffects;
    std::vector<platform::RoutineHandle> hintRoutines;
};
