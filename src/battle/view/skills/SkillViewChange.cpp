/*
 * Puts the engine's changes into the battle view at the skills' hit steps. Objects are found by
 * element id in BattleManager's lookup: Create adds to it, Hold takes out of it. Hold and Remove
 * are a pair split in time: the first unregisters an object and notes its pool serial, the second
 * returns it to the pool only if that serial still matches.
 */
#include "battle/view/skills/SkillViewChange.h"

#include "battle/elements/ElementControl.h"
#include "battle/view/BattleCommon.h"
#include "battle/view/BattleManager.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/foundation/BlockBase.h"
#include "platform/core/GameObject.h"

platform::GameObject* SkillViewChange::Create(const std::shared_ptr<MatchThree::BlockBase>& element, std::optional<SkillType> particle,
                                              std::optional<platform::Vector3> localPosition) {
    BattleManager* battle = BattleManager::getInstance();
    if (!battle || !element) return nullptr;
    platform::GameObject* object = battle->getElementObject(element->ObjUUID());
    // An object already registered is moved and reused, not created or registered again.
    const bool drawn = object != nullptr;
    if (!drawn) object = ElementControl::getInstance()->createElement(element);
    if (!object) return nullptr;
    // Parent first: the local position below is measured from it, and the particle at the end
    // reads the resulting world position.
    object->SetParent(battle->ElementRootObject.Get(), false);
    object->transform().SetLocalPosition(localPosition.value_or(BattleCoordinate::GetPosition(element->Column, element->Row)));
    if (!drawn) battle->setElementObject(element->ObjUUID(), object);
    if (particle) PlaySkillParticle(object, *particle);
    return object;
}

// True only when Create gave an object; a re-draw returns false, as do a null element and a failed
// creation.
bool SkillViewChange::RedrawOrCreate(const std::shared_ptr<MatchThree::BlockBase>& element, const Redraw& redraw) {
    const BattleManager* battle = BattleManager::getInstance();
    if (!battle || !element) return false;
    if (platform::GameObject* object = battle->getElementObject(element->ObjUUID())) {
        redraw(object, element->ItemLevel());
        return false;
    }
    return Create(element, std::nullopt) != nullptr;
}

std::vector<SkillViewChange::Held> SkillViewChange::Hold(const std::vector<uint64_t>& objectIDs) {
    std::vector<Held> held;
    BattleManager* battle = BattleManager::getInstance();
    if (!battle) return held;
    for (const uint64_t id : objectIDs) {
        platform::GameObject* object = battle->getElementObject(id);
        // An id listed twice is held once, since the first pass removed it from the lookup.
        if (!object) continue;
        held.push_back({id, platform::ObjectRef<platform::GameObject>(object), BattlePoolManager::getInstance().SpawnSerial(object)});
        battle->removeElementObject(id);
    }
    return held;
}

void SkillViewChange::Remove(const Held& held) {
    platform::GameObject* object = held.object.Get();
    BattlePoolManager& pool = BattlePoolManager::getInstance();
    // The pool may have spawned the object again since Hold: a held serial of 7 against 9 now
    // means it serves another use, and despawning it would take that away.
    if (!object || held.serial == 0 || pool.SpawnSerial(object) != held.serial) return;
    pool.despawnObject(object);
}

void SkillViewChange::PlaySkillParticle(const platform::GameObject* object, SkillType type) {
    if (!object) return;
    const platform::Vector3 at = object->transform().position();
    ParticleManager::getInstance()->PlaySkillParticles(at.x, at.y, at.z, type);
}
