#include "platform/anim/AnimComponentTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/BoneFollower.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/pool/ObjectPool.h"

namespace platform {

void RegisterAnimComponentTypes() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Animator>("Animator");
    registry.Register<SkeletonAnimation>("SkeletonAnimation");
    registry.Register<SkeletonGraphic>("SkeletonGraphic");
    registry.Register<BoneFollower>("BoneFollower");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register("ObjectPool", [] { return std::make_shared<ObjectPool>(); });
}

}  // namespace platform
