#pragma once
// Put on a particle object by scripts: remembers its particle systems and stops them, stops
// their emission or bends their particles.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class ParticleSystem;
}  // namespace platform

class ParticleController : public platform::Component {
public:
    // The systems of the object and its active descendants, remembered for the calls below.
    void CollectAllParticles();
    // No more emission, and every live particle's start lifetime becomes duration.
    void Stop(float duration);
    void StopEmit();
    void ChangeGravity(float newGravity);

private:
    template <typename F>
    void forEachSystem(F&& change);

    std::vector<platform::ObjectRef<platform::ParticleSystem>> particles;
};
