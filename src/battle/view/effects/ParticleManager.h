#pragma once
// Plays the battle's pooled particle effects with their sorting orders and gives each back to the
// pool once its particles have run their length; keeps the colour bomb's linked effects by piece
// and runs the white chocolate's grow effect.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "battle/view/pool/SpawnedRef.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace MatchThree {
class MsgChocolateGrow;
class MsgColorMatchInProcess;
}  // namespace MatchThree

// The particle kinds of the monster skills.
enum class SkillType : int32_t {
    manufactory = 0,
    wipe = 1,
    bulb = 2,
};

class ParticleManager : public platform::Component {
public:
    // The player, on a scene object of its own made by the first call.
    static ParticleManager* getInstance();
    static ParticleManager* getInstanceIfExists() { return instance.Get(); }

    void PlayParticles(float x, float y, float z, int32_t particalType);
    // The colour bomb's mark on the piece it is striking now.
    void PlayQiziSelectedByColorEffect(const MatchThree::MsgColorMatchInProcess& msg);
    // A linked effect shown on a piece until DestroyEffectSelectedByColorEffcet. A piece keeps
    // one: a second one given back the first.
    void PlayQiziLinkedParticle(float x, float y, float z, int32_t particalType, uint64_t piecesId);
    void DestroyEffectSelectedByColorEffcet(uint64_t piecesId);
    // Seconds one play of the object's particle systems lasts: over the systems of the object and
    // its descendants whose emission is enabled, the largest start delay + the larger of duration
    // and start lifetime; 0 without any.
    static float ParticleSystemLength(const platform::GameObject* object);

    // The grow of a white chocolate, on a particle object the caller has spawned and placed:
    // the grown piece takes its new sprite at 0.35 s; the particles go back after their length.
    platform::Routine WhiteChocGrowParticle(platform::GameObject* particle, std::shared_ptr<const MatchThree::MsgChocolateGrow> msg);
    void playWhiteChocGrowParticle(platform::GameObject* particle, std::shared_ptr<const MatchThree::MsgChocolateGrow> msg);
    // The particles of a monster skill's change at a point (one template per kind); they go once
    // they have run.
    void PlaySkillParticles(float x, float y, float z, SkillType type);

    void ClearQuanXiaoAni() { qizi_quanxiaoAni.clear(); }
    // Destroys the player and its waits.
    static void Clear();

private:
    platform::Routine playParticle(SpawnedRef effect);

    static platform::ObjectRef<ParticleManager> instance;
    std::unordered_map<uint64_t, platform::ObjectRef<platform::GameObject>> qizi_quanxiaoAni;
};
