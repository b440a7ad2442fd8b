/*
 * Makes a skeletal effect from its template and ties its lifetime to its animation: the completion
 * event destroys the object, so no timer or update is needed. The player itself is created on
 * first use and again after its scene object is gone.
 */
#include "battle/view/effects/SkeletonAniManager.h"

#include "app/root/Log.h"
#include "battle/view/BattleUtils.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"

platform::ObjectRef<SkeletonAniManager> SkeletonAniManager::instance;

SkeletonAniManager* SkeletonAniManager::getInstance() {
    if (!instance) {
        platform::GameObject* object = platform::GameObject::Create("SkeletonAniManager");
        instance = platform::ObjectRef<SkeletonAniManager>(object->AddComponent<SkeletonAniManager>());
    }
    return instance.Get();
}

void SkeletonAniManager::PlayDoubleFish() {
    platform::GameObject* object = BattleUtils::InstantiateTemplate("eff_doublefish");
    if (!object) return;
    platform::GameObject* fish = object->FindChild("doublefish");
    auto* skeleton = fish ? fish->GetComponent<platform::SkeletonAnimation>() : nullptr;
    if (!skeleton || !skeleton->valid()) {
        // Nothing would ever complete: gone at once rather than left on screen.
        Log::LogError("[battle] eff_doublefish has no skeleton animation on its doublefish part");
        platform::Object::Destroy(object);
        return;
    }
    const platform::ObjectRef<platform::GameObject> effect(object);
    // The whole effect is destroyed, not just the fish part that carries the skeleton. The
    // captured reference stays valid to query if the object goes earlier.
    skeleton->state().Complete.Add(object, [effect](platform::TrackEntry&) { platform::Object::Destroy(effect.Get()); });
}
