/*
 * Changes how battle objects are drawn, plays their skeleton animations and creates one-off
 * objects from templates. The setters accept a null target and do nothing with it, so callers can
 * pass on a lookup that failed. The sorting-order setters for sprites all end in
 * SetSpriteSortingOrderNumber, which does the check and the logging. PlaySkeletonAnimation is the
 * one with lasting effects: it leaves listeners on the skeleton that have to come off again
 * however the animation ends.
 */
#include "battle/view/BattleUtils.h"

#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/resources/AssetObjects.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "battle/elements/ElementProperty.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/RendererComponent.h"
#include "platform/render/components/SpriteRenderer.h"

void BattleUtils::SetSprite(platform::GameObject* target, const std::string& spriteName) {
    if (!target) return;
    ResourceMgr* resources = GameApp::App().ResMgr();
    const auto sprite = resources ? resources->GetSprite(spriteName) : nullptr;
    // Leaves before the renderer is looked up, so an unknown sprite name is not logged here and
    // the old picture stays.
    if (!sprite) return;
    auto* renderer = target->GetComponent<platform::SpriteRenderer>();
    if (!renderer) {
        Log::LogError(fmt::format("[battle] {0} has no sprite renderer for sprite {1}", target->name(), spriteName));
        return;
    }
    renderer->SetSprite(sprite->sprite());
}

void BattleUtils::SetSpriteSortingOrder(platform::GameObject* target, BattleOrderInLayer order) {
    SetSpriteSortingOrderNumber(target, static_cast<int32_t>(order));
}

void BattleUtils::SetSpriteSortingOrderNumber(platform::GameObject* target, int32_t order) {
    if (!target) return;
    auto* renderer = target->GetComponent<platform::SpriteRenderer>();
    if (!renderer) {
        Log::LogError(fmt::format("[battle] {0} has no sprite renderer for sorting order {1}", target->name(), order));
        return;
    }
    renderer->SetSortingOrder(order);
}

void BattleUtils::SetPieceSortingOrder(platform::GameObject* target, int32_t order) {
    SetSpriteSortingOrderNumber(target, order);
    // The first call copes with a null target by itself, but this lookup needs its own check. The
    // attached nodes go one higher so they draw over their piece: a piece at 10 puts them at 11.
    if (auto* property = target ? target->GetComponent<ElementProperty>() : nullptr; property && property->HasAttachNodes())
        property->SetAttchNodeOrder(order + 1);
}

void BattleUtils::ClipToBoard(platform::GameObject* target, bool clipped) {
    if (!target) return;
    const auto interaction = clipped ? platform::SpriteMaskInteraction::VisibleInsideMask : platform::SpriteMaskInteraction::None;
    for (auto* renderer : target->GetComponentsInChildren<platform::RendererComponent>(true)) renderer->SetMaskInteraction(interaction);
}

bool BattleUtils::IsBoardMaskedOrder(int32_t order) {
    // Both mask orders count as inside the range.
    return order >= static_cast<int32_t>(BattleOrderInLayer::MaskBack) && order <= static_cast<int32_t>(BattleOrderInLayer::MaskFront);
}

void BattleUtils::SetParticleSortingOrder(platform::GameObject* target, int32_t order) {
    if (!target) return;
    // Walks the tree with an explicit stack. Only active children are pushed, so an inactive child
    // keeps its order along with everything below it; the target itself is handled whether it is
    // active or not.
    std::vector<platform::GameObject*> open{target};
    while (!open.empty()) {
        platform::GameObject* object = open.back();
        open.pop_back();
        for (auto* renderer : object->GetComponents<platform::RendererComponent>())
            if (renderer->enabled()) renderer->SetSortingOrder(order);
        for (std::size_t i = 0; i < object->childCount(); ++i)
            if (platform::GameObject* child = object->GetChild(i); child->activeSelf()) open.push_back(child);
    }
}

void BattleUtils::PlaySkeletonAnimation(platform::SkeletonPlayer* skeleton, const std::string& animation, bool loop, bool append,
                                        SkeletonEventListener onEvent, SkeletonCompleteListener onComplete) {
    if (!skeleton || !skeleton->valid()) {
        Log::LogError("[battle] the skeleton animation component is missing, animation: " + animation);
        if (onComplete) onComplete(nullptr);
        return;
    }
    platform::AnimationState& state = skeleton->state();
    // The returned entry stands for this one request, which lets the End listener at the bottom
    // react to this play and not to others on the track.
    const platform::TrackEntryPtr requested = append ? state.AddAnimation(0, animation, loop, 0.0f) : state.SetAnimation(0, animation, loop);
    struct Listening {
        uint64_t event = 0;
        uint64_t complete = 0;
    };
    // Shared because the listeners are built before their own ids are known: the complete id is
    // written only after the lambda that needs it has been added.
    const auto ids = std::make_shared<Listening>();
    if (onEvent) ids->event = state.Event.Add(skeleton, std::move(onEvent));
    // The listeners belong to the component: a destroyed component hears nothing.
    const platform::ObjectRef<platform::SkeletonPlayer> owner(skeleton);
    // Can run twice for one play, at completion and again when the entry ends. Ids are not reset,
    // so it relies on removing an id that is already gone being harmless.
    const auto stopListening = [owner, ids] {
        if (platform::SkeletonPlayer* player = owner.Get()) {
            if (ids->event) player->state().Event.Remove(ids->event);
            player->state().Complete.Remove(ids->complete);
        }
    };
    ids->complete = state.Complete.Add(skeleton, [stopListening, animation, onComplete = std::move(onComplete)](platform::TrackEntry& entry) {
        // Complete is raised for the whole state, not for one entry. When "b" is appended after a
        // playing "a", the completion of "a" arrives here first and has to be passed over.
        if (entry.animationName() != animation) return;
        // Off first: onComplete may play the next animation through this same function.
        const auto done = onComplete;
        // From here on only the local copy of the callback is used, since removing the listener
        // can destroy this lambda's captures.
        stopListening();
        if (done) done(&entry);
    });
    // Replaced or cleared before it completed: it never will, and a later play of the same
    // animation (a pooled object's next use) must not reach this caller.
    if (requested) requested->End.Add(skeleton, [stopListening](platform::TrackEntry&) { stopListening(); });
}

platform::GameObject* BattleUtils::InstantiateTemplate(const std::string& name) {
    ResourceMgr* resources = GameApp::App().ResMgr();
    // The same name serves as bundle and template name. A missing resource manager takes the same
    // path as a missing template: logged, then null.
    const auto found = resources ? resources->LoadTemplate(name, name, false) : nullptr;
    if (!found) {
        Log::LogError("[battle] missing template: " + name);
        return nullptr;
    }
    return found->Instantiate();
}
