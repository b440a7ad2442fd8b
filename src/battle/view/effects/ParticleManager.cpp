/*
 * Plays particle effects on the battle board along three paths. A plain effect is taken from the
 * pool, placed, given its sorting orders and handed to a routine that returns it after a wait
 * measured from its own systems. A linked effect has no such wait: it is filed under a piece's id
 * and stays until that id is ended or played again, when it goes back to the pool. Skill effects
 * bypass the pool, being instantiated from a template and destroyed. The waits run as routines on
 * this component, except the skill effects' delayed call.
 */
#include "battle/view/effects/ParticleManager.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "battle/view/BattleManager.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/elements/kinds/ItemBase.h"
#include "engine/foundation/MatchConfig.h"
#include "engine/foundation/Pieces.h"
#include "engine/foundation/messages/EffectMessages.h"
#include "engine/foundation/messages/ElementMessages.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/RendererComponent.h"
#include "platform/render/components/SpriteRenderer.h"

platform::ObjectRef<ParticleManager> ParticleManager::instance;

namespace {

// Every renderer of the object and its descendants, enabled or not.
void SetAllRenderers(platform::GameObject* object, int32_t order) {
    for (auto* renderer : object->GetComponentsInChildren<platform::RendererComponent>(true)) renderer->SetSortingOrder(order);
}

// Touches the renderer on the object itself and does nothing without one; children keep the orders
// their template gave them.
void SetRootRenderer(platform::GameObject* object, int32_t order) {
    if (auto* renderer = object->GetComponent<platform::RendererComponent>()) renderer->SetSortingOrder(order);
}

// The path is looked up below the effect; a template without that child is passed over, so kinds
// with slightly different parts can share a case.
void SetChildRoot(platform::GameObject* object, const char* path, int32_t order) {
    if (platform::GameObject* child = object->FindChild(path)) SetRootRenderer(child, order);
}

void SetEnabledSprites(platform::GameObject* object, int32_t order) {
    for (auto* renderer : object->GetComponentsInChildren<platform::SpriteRenderer>(true))
        if (renderer->enabled()) renderer->SetSortingOrder(order);
}

// The orders of each effect kind, set after it is placed.
void ApplyOrders(platform::GameObject* effect, int32_t key) {
    // Lower orders draw behind higher ones, so these numbers rank the kinds against each other and
    // changing one can move an effect behind another.
    switch (key) {
        case 1:
        case 2:
            BattleUtils::SetParticleSortingOrder(effect, -79);
            SetChildRoot(effect, "glow/pre_glow_3", -80);
            SetChildRoot(effect, "glow/pre_glow_4", -80);
            SetEnabledSprites(effect, -79);
            return;
        case 3: SetAllRenderers(effect, -331); return;
        case 4: SetRootRenderer(effect, -117); return;
        case 5:
            SetRootRenderer(effect, -116);
            SetChildRoot(effect, "eff_element_smoke_1", -105);
            return;
        // Consecutive kinds get consecutive orders: kind 6 gives -115, kind 8 gives -113 and kind
        // 11 gives -110, so a later kind lies over an earlier one.
        case 6: case 7: case 8: case 9: case 10: case 11: SetRootRenderer(effect, -115 + (key - 6)); return;
        case 12:
            SetRootRenderer(effect, -109);
            SetChildRoot(effect, "eff_element_smoke", -105);
            return;
        case 13:
            SetRootRenderer(effect, -108);
            SetChildRoot(effect, "eff_element_smoke_1", -104);
            return;
        case 14:
            SetRootRenderer(effect, -107);
            SetChildRoot(effect, "eff_element_smoke_1", -104);
            SetChildRoot(effect, "eff_element_mudStone_stone", -104);
            return;
        case 15:
            SetRootRenderer(effect, -106);
            SetChildRoot(effect, "eff_element_smoke_1", -104);
            return;
        // Same stepping as for kinds 6 to 11: 17 gives -103, 18 gives -102 and 19 gives -101,
        // which leaves -100 for kind 20.
        case 17: case 18: case 19: BattleUtils::SetParticleSortingOrder(effect, -103 + (key - 17)); return;
        case 20: BattleUtils::SetParticleSortingOrder(effect, -100); return;
        case 21: case 39: SetAllRenderers(effect, -328); return;
        case 22: SetRootRenderer(effect, -98); return;
        case 23: BattleUtils::SetParticleSortingOrder(effect, -85); return;
        case 24: case 25: case 26: BattleUtils::SetParticleSortingOrder(effect, -96); return;
        case 27: SetRootRenderer(effect, -93); return;
        case 28: SetRootRenderer(effect, -89); return;
        case 29: SetRootRenderer(effect, -92); return;
        case 30: SetRootRenderer(effect, -90); return;
        case 31: SetRootRenderer(effect, -94); return;
        case 32: SetRootRenderer(effect, -91); return;
        // This kind gets a shift instead of an order: half a tile right and half a tile down from
        // where it was placed. It reads the current position, so the effect must be placed before,
        // and applying it twice would shift it twice.
        case 36: {
            const auto p = effect->transform().localPosition();
            effect->transform().SetLocalPosition(
                {p.x + MatchConfig::Cof_TileWidth / 2, p.y - MatchConfig::Cof_TileHeight / 2, p.z});
            return;
        }
        case 37: SetAllRenderers(effect, -85); return;
        case 38: case 45: SetAllRenderers(effect, -75); return;
        case 40: SetAllRenderers(effect, -79); return;
        case 41: SetAllRenderers(effect, -78); return;
        case 44: BattleUtils::SetParticleSortingOrder(effect, -75); return;
        case 46: case 47: case 48: case 50: SetAllRenderers(effect, -120); return;
        case 52: BattleUtils::SetParticleSortingOrder(effect, -119); return;
        case 54: case 55: BattleUtils::SetParticleSortingOrder(effect, 1); return;
        case 56: BattleUtils::SetParticleSortingOrder(effect, -99); return;
        default: return;  // the template's orders stand
    }
}

// Gives the effect back, unless it went back (or out to another user) meanwhile.
void Release(const SpawnedRef& effect) {
    // The raw pointer is fetched before the release because removing the object from the battle's
    // element map still needs it afterwards.
    platform::GameObject* object = effect.Get();
    if (!object) return;
    effect.Release();
    if (BattleManager* battle = BattleManager::getInstance()) battle->removeElementObject(object);
}

}  // namespace

ParticleManager* ParticleManager::getInstance() {
    if (!instance) {
        platform::GameObject* object = platform::GameObject::Create("ParticleManager");
        instance = platform::ObjectRef<ParticleManager>(object->AddComponent<ParticleManager>());
    }
    return instance.Get();
}

void ParticleManager::Clear() {
    // Destroying the scene object ends the routines hosted on it. The reference is reset at once,
    // so the next getInstance builds a new player with an empty map of linked effects.
    if (ParticleManager* player = instance.Get()) platform::Object::Destroy(player->gameObject());
    instance.Reset();
}

float ParticleManager::ParticleSystemLength(const platform::GameObject* object) {
    float length = 0.0f;
    if (!object) return length;
    for (const auto* system : object->GetComponentsInChildren<platform::ParticleSystem>(true))
        if (system->emission().enabled) length = std::max(length, system->EffectLength());
    return length;
}

// Fire and forget: the caller gets no handle, and a kind the pool can't supply is dropped
// silently.
void ParticleManager::PlayParticles(float x, float y, float z, int32_t particalType) {
    platform::GameObject* effect = BattlePoolManager::getInstance().spwanPartical(particalType);
    if (!effect) return;
    // Must come before ApplyOrders, since kind 36 offsets the position set here; in the other
    // order the offset would be overwritten.
    effect->transform().SetPosition({x, y, z});
    ApplyOrders(effect, particalType);
    StartRoutine(playParticle(SpawnedRef(effect)));
}

// Starts the systems, sleeps for the longest length among them and gives the effect back. The
// SpawnedRef is carried across the wait, so an object that has meanwhile gone back to the pool is
// left alone. Without a system that emits, the length is 0 and the effect is released after a zero
// wait.
platform::Routine ParticleManager::playParticle(SpawnedRef effect) {
    float length = 0.0f;
    if (platform::GameObject* object = effect.Get()) {
        for (auto* system : object->GetComponentsInChildren<platform::ParticleSystem>(true)) {
            length = std::max(length, ParticleSystemLength(system->gameObject()));
            // Runs after ApplyOrders, so parts of this name end up at -80 whatever order their
            // kind was given.
            if (system->gameObject()->name() == "Pieces_Partical_1") BattleUtils::SetParticleSortingOrder(system->gameObject(), -80);
            system->Play(false);
        }
    }
    co_await platform::WaitForSeconds{length};
    Release(effect);
}

// Finds the struck piece's view object by id and puts linked effect 38 at its position, filed
// under the same id. It does nothing without a battle, a piece in the message or a view object for
// it.
void ParticleManager::PlayQiziSelectedByColorEffect(const MatchThree::MsgColorMatchInProcess& msg) {
    BattleManager* battle = BattleManager::getInstance();
    if (!battle || !msg.pieces) return;
    const platform::GameObject* piece = battle->getElementObject(msg.pieces->ObjUUID());
    if (!piece) return;
    const auto p = piece->transform().position();
    PlayQiziLinkedParticle(p.x, p.y, p.z, 38, msg.pieces->ObjUUID());
}

void ParticleManager::PlayQiziLinkedParticle(float x, float y, float z, int32_t particalType, uint64_t piecesId) {
    // Spawned before the earlier effect is looked up, so when the pool has nothing to give, the
    // piece keeps the effect it already shows.
    platform::GameObject* effect = BattlePoolManager::getInstance().spwanPartical(particalType);
    if (!effect) return;
    // One per piece: an earlier one would otherwise stay out, unreachable, until the battle ends.
    if (const auto earlier = qizi_quanxiaoAni.find(piecesId); earlier != qizi_quanxiaoAni.end())
        if (platform::GameObject* old = earlier->second.Get()) BattlePoolManager::getInstance().despawnObject(old);
    qizi_quanxiaoAni[piecesId] = platform::ObjectRef<platform::GameObject>(effect);
    effect->transform().SetPosition({x, y, z});
    for (auto* system : effect->GetComponentsInChildren<platform::ParticleSystem>(true)) system->Play(false);
}

// Ends a piece's linked effect and plays kind 45 where it stood. An id without an entry is
// ignored, so a repeated call is harmless.
void ParticleManager::DestroyEffectSelectedByColorEffcet(uint64_t piecesId) {
    const auto found = qizi_quanxiaoAni.find(piecesId);
    if (found == qizi_quanxiaoAni.end()) return;
    // Taken out before the erase, which invalidates the iterator. Erasing first also drops the
    // entry when the effect itself is already gone.
    platform::GameObject* effect = found->second.Get();
    qizi_quanxiaoAni.erase(found);
    if (!effect) return;
    // The position has to be read before the object is despawned, as the pool may then move or
    // reuse it.
    const auto p = effect->transform().position();
    PlayParticles(p.x, p.y, p.z, 45);
    BattlePoolManager::getInstance().despawnObject(effect);
    if (BattleManager* battle = BattleManager::getInstance()) battle->removeElementObject(effect);
}

// Splits one effect's length into two waits with the sprite change between them. The message is
// shared because it is read after the first wait, when the caller may have dropped its own
// reference.
platform::Routine ParticleManager::WhiteChocGrowParticle(platform::GameObject* particle, std::shared_ptr<const MatchThree::MsgChocolateGrow> msg) {
    const SpawnedRef effect(particle);
    float length = 0.0f;
    if (particle) {
        for (auto* system : particle->GetComponentsInChildren<platform::ParticleSystem>(true)) {
            length = std::max(length, ParticleSystemLength(system->gameObject()));
            system->Play(false);
        }
    }
    constexpr float kSpriteChange = 0.35f;
    co_await platform::WaitForSeconds{kSpriteChange};
    if (BattleManager* battle = BattleManager::getInstance(); battle && msg && msg->itemChocolate)
        BattleUtils::SetSprite(battle->getElementObject(msg->itemChocolate->ObjUUID()), "element_whitechocolate2");
    // The rest of the length: with particles lasting 1.0 s the sprite changes at 0.35 s and this
    // waits 0.65 s more, so the release still falls at 1.0 s.
    co_await platform::WaitForSeconds{length - kSpriteChange};
    Release(effect);
}

void ParticleManager::playWhiteChocGrowParticle(platform::GameObject* particle, std::shared_ptr<const MatchThree::MsgChocolateGrow> msg) {
    StartRoutine(WhiteChocGrowParticle(particle, std::move(msg)));
}

void ParticleManager::PlaySkillParticles(float x, float y, float z, SkillType type) {
    // One template per kind, made for the play and destroyed once its particles have run.
    static constexpr const char* kTemplates[] = {"eff_skill_manufactory", "eff_skill_wipe", "eff_skill_bulb"};
    // The unsigned cast lets one comparison reject both ends: a negative value turns into a huge
    // index and fails the size check too. The enum values index the table, so their orders must
    // match.
    const auto kind = static_cast<std::size_t>(type);
    if (kind >= std::size(kTemplates)) return;
    platform::GameObject* effect = BattleUtils::InstantiateTemplate(kTemplates[kind]);
    if (!effect) return;
    effect->transform().SetPosition({x, y, z});
    for (auto* system : effect->GetComponentsInChildren<platform::ParticleSystem>(true)) system->Play(false);
    // The delayed call holds a reference rather than the raw pointer, because the effect may be
    // destroyed before the delay is over.
    const platform::ObjectRef<platform::GameObject> ref(effect);
    BattleManager::DelayedCall(ParticleSystemLength(effect), [ref] { platform::Object::Destroy(ref.Get()); }, effect);
}
