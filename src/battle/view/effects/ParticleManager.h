#pragma once
// Plays the battle's pooled particle effects with their sorting orders and gives each back to the
// pool once its particles have run their length; keeps the colour bomb's linked effects by piece.

#include <cstdint>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class GameObject;
}  // namespace platform

class ParticleManager : public platform::Component {
public:
    // The player, on a scene object of its own made by the first call.
    static ParticleManager* getInstance();
    static ParticleManager* getInstanceIfExists() { return instance.Get(); }

    void PlayParticles(float x, float y, float z, int32_t particalType);
    // A linked effect shown on a piece until DestroyEffectSelectedByColorEffcet.
    void PlayQiziLinkedParticle(float x, float y, float z, int32_t particalType, uint64_t piecesId);
    void DestroyEffectSelectedByColorEffcet(uint64_t piecesId);
    // Seconds one play of the object's particle systems lasts: over the systems of the object and
    // its descendants whose emission is enabled, the largest start delay + the larger of duration
    // and start lifetime; 0 without any.
    static float ParticleSystemLength(const platform::GameObject* object);

    void ClearQuanXiaoAni() { qizi_quanxiaoAni.clear(); }
    // Destroys the player and its waits.
    static void Clear();

private:
    platform::Routine playParticle(platform::ObjectRef<platform::GameObject> effect, uint64_t serial);

    static platform::ObjectRef<ParticleManager> instance;
    std::unordered_map<uint64_t, platform::ObjectRef<platform::GameObject>> qizi_quanxiaoAni;
};
