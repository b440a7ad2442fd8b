/*
 * Shows one template object in one of two looks, layers its sprites and restarts its effects.
 * Parts are looked up by path on each call and nothing is cached, so the component keeps only the
 * clear callback as its own state. SetupItem goes through Reset before it shows a level, which
 * wipes what an earlier use left behind. The same component also serves floor tiles, which use
 * Reset, TilePicture and PlayTileEffect but show neither look.
 */
#include "battle/elements/honey/CupHolder.h"

#include <string>

#include "engine/elements/kinds/ItemBase.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"

namespace ElementItem {

namespace {

// Made inactive and active again, which starts its particles over.
void restart(platform::GameObject* effect) {
    if (!effect) return;
    effect->SetActive(false);
    effect->SetActive(true);
    for (auto* particles : effect->GetComponentsInChildren<platform::ParticleSystem>()) particles->Play(false);
}

}  // namespace

platform::GameObject* CupHolder::part(const char* path) const { return gameObject()->FindChild(path); }
platform::GameObject* CupHolder::ObjLevel0() const { return part("ObjLevel0"); }
platform::GameObject* CupHolder::ObjLevel1() const { return part("ObjLevel1"); }
platform::GameObject* CupHolder::Spot() const { return part("ObjLevel1/Spot"); }
platform::GameObject* CupHolder::Cup() const { return part("ObjLevel1/Cup"); }
platform::GameObject* CupHolder::EffectCup() const { return part("EffectCup"); }
platform::GameObject* CupHolder::EffectTile() const { return part("EffectTile"); }

platform::GameObject* CupHolder::TilePicture(int32_t piece) const {
    return gameObject()->FindChild("templates/tile" + std::to_string(piece));
}

void CupHolder::SetChildSortingOrder(platform::GameObject* object, int32_t order) {
    if (!object) return;
    for (auto* renderer : object->GetComponentsInChildren<platform::SpriteRenderer>(true))
        if (renderer->enabled()) renderer->SetSortingOrder(order);
}

// With order 10 the empty holder and the cup get 10 and the spot 11, so the spot draws above the
// cup.
void CupHolder::SetSortingOrder(int32_t sortingOrder) {
    SetChildSortingOrder(ObjLevel0(), sortingOrder);
    SetChildSortingOrder(Spot(), sortingOrder + 1);
    SetChildSortingOrder(Cup(), sortingOrder);
}

void CupHolder::SetupItem(platform::GameObject*, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback clear) {
    // Reset also drops the stored callback, so the new one must be stored after it.
    Reset();
    onItemClear = std::move(clear);
    SetItemLevel(item ? item->ItemLevel() : 0);
}

void CupHolder::OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>&, int32_t curLevel) {
    SetItemLevel(curLevel);
    PlayCupEffect();
}

void CupHolder::Reset() {
    for (platform::GameObject* effect : {EffectTile(), EffectCup()})
        if (effect) effect->SetActive(false);
    onItemClear = nullptr;
    // An object that last served as a floor tile may still hold its copied picture, which would
    // otherwise show behind a reused holder.
    if (platform::GameObject* copied = part("Tile")) {
        copied->SetParent(nullptr, false);  // out of the way at once; the destroy is deferred
        platform::Object::Destroy(copied);
    }
    for (platform::GameObject* look : {ObjLevel0(), ObjLevel1()})
        if (look) look->SetActive(false);
    // The animator stays off until PlayShakeAnim turns it on, so a reused holder does not carry on
    // with an old shake.
    if (platform::GameObject* full = ObjLevel1())
        if (auto* animator = full->GetComponent<platform::Animator>()) animator->SetEnabled(false);
}

// Only level 1 shows the cup; 0, negative values and anything above 1 show the empty holder.
void CupHolder::SetItemLevel(int32_t level) {
    if (platform::GameObject* empty = ObjLevel0()) empty->SetActive(level != 1);
    if (platform::GameObject* full = ObjLevel1()) full->SetActive(level == 1);
}

void CupHolder::PlayCupEffect() { restart(EffectCup()); }

void CupHolder::PlayTileEffect() { restart(EffectTile()); }

void CupHolder::PlayShakeAnim() {
    platform::GameObject* full = ObjLevel1();
    // SetItemLevel switches ObjLevel1 off when the cup goes, so its active flag tells here whether
    // there is a cup left to shake.
    auto* animator = full && full->activeSelf() ? full->GetComponent<platform::Animator>() : nullptr;
    if (!animator) return;
    animator->SetEnabled(true);
    // A view random, not the board's stream.
    platform::Engine* engine = platform::Engine::Current();
    // The draw lies between 0 and 0.15: a two-second clip would start at most 0.3 seconds in.
    // Without an engine it starts at 0.
    animator->Play(kShakeState, engine ? engine->random().Range(0.0f, kShakeStartSpread) : 0.0f);
}

}  // namespace ElementItem
