/*
 * Gives the map item kinds their looks and plays their animations, reporting back through a
 * completion. A plain item loads a sprite and watches an animator from a routine, while the
 * skeletal kinds copy a template under a slot and store the completion for a listener on the
 * skeleton's Complete event. A request made while the copy is loading waits in
 * delayedAnimationName until the load callback plays it. The gas cloud works with timers. Load
 * callbacks reach their item through an ObjectRef and check that it is still there.
 */
#include "world/mapitems/MapItem.h"

#include "app/root/Log.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/components/RenderSystem.h"
#include "world/SceneLinks.h"
#include "world/TownAssets.h"
#include "world/clickable/SkeletonLook.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// Calling an empty std::function throws, and a caller may pass no completion, so it is tested
// first.
void Complete(const MapItemBase::Completion& complete) {
    if (complete) complete();
}

// Takes the stored completion out before running it: it runs at most once, and a completion
// that starts the next animation stores its own.
void RunOnce(MapItemBase::Completion& stored) {
    auto callback = std::move(stored);
    stored = nullptr;
    Complete(callback);
}

}  // namespace

// ---- MapItem

void MapItem::OnInit() {
    sprite_ = gameObject()->GetComponentInChildren<platform::SpriteRenderer>(true);
    animator = GetComponent<platform::Animator>();
}

void MapItem::LoadRes(const std::string& resName, bool flipX) {
    auto* renderer = sprite_.Get();
    if (!renderer) return;
    renderer->SetFlipX(flipX);
    // Only the look asked for last is put on when it arrives.
    requestedLook_ = resName;
    platform::ObjectRef<MapItem> self(this);
    world::LoadSprite(*this, resName, [self, resName](std::shared_ptr<const platform::Sprite> found) {
        MapItem* item = self.Get();
        platform::SpriteRenderer* shown = item ? item->sprite_.Get() : nullptr;
        // Asked for "a" and then "b", the item drops "a" if it arrives late, because
        // requestedLook_ holds "b" by then. A look that was not found leaves the current sprite in
        // place.
        if (!shown || !found || item->requestedLook_ != resName) return;
        shown->SetSprite(std::move(found));
        item->AddBox();
    });
}

void MapItem::AddBox() {
    // The first look that arrives sizes the box; later looks find it set and leave it alone.
    if (Box()) return;
    auto* renderer = sprite_.Get();
    auto* collider = renderer->gameObject()->AddComponent<platform::BoxCollider2D>();
    collider->FitToRenderer();
    SetCollider2D(collider);
}

void MapItem::PlayAnimation(const std::string& animationName, Completion complete) {
    if (animationName.empty()) {
        Complete(complete);
        return;
    }
    // Without an animator there is nothing to wait for: the caller hears of the end at once
    // instead of never.
    if (!animator) {
        Complete(complete);
        return;
    }
    StartRoutine(PlayOnce(animationName, std::move(complete)));
}

// Both arguments are taken by value: the routine outlives the call that started it, and references
// would dangle after the first co_await.
platform::Routine MapItem::PlayOnce(std::string name, Completion complete) {
    if (auto* a = animator.Get()) a->Play(name);
    // The state is first examined a frame after Play, which gives the animator time to enter it;
    // asked too early, IsName could still see the old state and end the wait.
    co_await platform::NextFrame{};
    while (true) {
        auto* a = animator.Get();
        // The wait ends when the animator is gone, another state has taken over or the clip has
        // played through once (normalizedTime 1.0), so an interrupted animation reports its end
        // too.
        if (!a || !a->IsName(name) || a->normalizedTime() >= 1.0f) break;
        co_await platform::NextFrame{};
    }
    // Breath starts before the completion runs, so it does not replace an animation that the
    // completion starts.
    if (auto* a = animator.Get(); a && name == kAppear) a->Play(kBreath);
    Complete(complete);
}

void MapItem::SetColor(platform::Color color) {
    if (auto* s = sprite_.Get()) s->SetColor(color);
}

platform::Color MapItem::GetColor() const {
    const auto* s = sprite_.Get();
    return s ? s->color() : platform::Color{};
}

bool MapItem::IsEnable() const {
    const auto* s = sprite_.Get();
    return s && s->sprite() && s->isActiveAndEnabled();
}

// ---- skeletal items

void SkeletalMapItem::ReadFields(const nlohmann::json& fields) {
    MapItemBase::ReadFields(fields);
    meshSlot = world::ReadLink(fields, "meshSlot", meshSlot);
}

void SkeletalMapItem::OnInit() {
    platform::GameObject* slot = world::ResolveLink(*gameObject(), meshSlot);
    slot_ = slot ? slot : gameObject();
}

void SkeletalMapItem::LoadLook(const std::string& templateName, bool flipX, const std::string& layer) {
    isLoading = true;
    platform::ObjectRef<SkeletalMapItem> self(this);
    world::LoadTemplateAsync(*this, templateName, [self, flipX, layer, templateName](std::shared_ptr<platform::Template> look) {
        SkeletalMapItem* item = self.Get();
        if (!item) return;
        item->isLoading = false;
        if (!look) {
            Log::LogWarning("map item look missing: " + templateName);
            item->RunCompletion();  // nobody waits for an animation that cannot play
            return;
        }
        platform::GameObject* parent = item->slot_.Get() ? item->slot_.Get() : item->gameObject();
        platform::GameObject* copy = look->Instantiate(item->engine(), parent);
        if (!layer.empty())
            if (auto* render = platform::RenderSystem::Of(item->engine())) {
                const int32_t value = render->renderer().layers().nameToLayer(layer);
                if (value >= 0) copy->SetLayer(value);
            }
        auto* skeleton = copy->GetComponentInChildren<platform::SkeletonAnimation>(true);
        item->mesh_ = skeleton;
        if (skeleton) {
            skeleton->Initialize();
            auto* culling = skeleton->gameObject()->AddComponent<CullingObject>();
            culling->SetCullingTarget(item);
        }
        // An item that already has a box keeps it when another look loads. A new box is fitted to
        // the renderer only if the skeleton sits on the copy's root, the object that receives the
        // collider.
        if (!item->Box()) {
            auto* collider = copy->AddComponent<platform::BoxCollider2D>();
            if (skeleton && skeleton->gameObject() == copy) collider->FitToRenderer();
            item->SetCollider2D(collider);
        }
        platform::Vector3 scale = copy->transform().localScale();
        // fabs drops the template's own sign so that flipX alone decides the direction: a scale of
        // -2 becomes 2 without the flip and stays -2 with it.
        scale.x = flipX ? -std::fabs(scale.x) : std::fabs(scale.x);
        copy->transform().SetLocalScale(scale);
        if (!item->delayedAnimationName.empty()) {
            // The name leaves the field before it is played, so the same request cannot be played
            // again by a later load.
            const std::string name = std::move(item->delayedAnimationName);
            item->delayedAnimationName.clear();
            item->PlayLoaded(name);
        }
    });
}

void SkeletalMapItem::CompleteWhen(std::function<bool(const std::string&)> accepts) {
    StopListening();
    auto* skeleton = mesh_.Get();
    if (!skeleton || !skeleton->valid()) return;
    platform::ObjectRef<SkeletalMapItem> self(this);
    listening_ = true;
    listener_ = skeleton->state().Complete.Add(this, [self, accepts](platform::TrackEntry& entry) {
        SkeletalMapItem* item = self.Get();
        // An animation the test refuses leaves the listener in place: a box hears "open" finish
        // and goes on waiting for "over".
        if (!item || !accepts(entry.animationName())) return;
        // Stopping comes first because the completion may start another animation, whose new
        // listener would otherwise be the one removed.
        item->StopListening();
        item->RunCompletion();
    });
}

void SkeletalMapItem::StopListening() {
    // listener_ means something only while listening_ is true; the flag keeps an outdated id from
    // being removed.
    if (!listening_) return;
    listening_ = false;
    if (auto* skeleton = mesh_.Get(); skeleton && skeleton->valid()) skeleton->state().Complete.Remove(listener_);
}

void SkeletalMapItem::RunCompletion() {
    RunOnce(onAnimationComplete);
}

void SkeletalMapItem::OnCulling(bool isCulling) {
    if (auto* skeleton = mesh_.Get()) skeleton->SetEnabled(!isCulling);
}

void SkeletalMapItem::SetColor(platform::Color color) {
    world::SetSkeletonColor(mesh_.Get(), color);
}

platform::Color SkeletalMapItem::GetColor() const {
    return world::GetSkeletonColor(mesh_.Get());
}

bool SkeletalMapItem::IsEnable() const {
    const auto* skeleton = mesh_.Get();
    // OnCulling switches this same component off, so an item culled off screen also reads as not
    // enabled.
    return skeleton && skeleton->enabled();
}

// ---- MapBox

void MapBox::OnInit() {
    SetItemType(MapItemType::box);
    SkeletalMapItem::OnInit();
}

void MapBox::LoadRes(const std::string&, bool flipX) {
    LoadLook(kBoxSkeleton, flipX, "building");
}

void MapBox::PlayAnimation(const std::string& animationName, Completion complete) {
    if (animationName.empty()) {
        Complete(complete);
        return;
    }
    onAnimationComplete = std::move(complete);
    // Just the last name asked for while loading is kept: "appear" followed by "disappear" plays
    // "disappear" alone when the look arrives.
    if (isLoading || !mesh_) {
        delayedAnimationName = animationName;
        return;
    }
    PlayLoaded(animationName);
}

void MapBox::PlayLoaded(const std::string& animationName) {
    platform::SkeletonAnimation* skeleton = mesh_.Get();
    const bool appear = animationName == "appear";
    const bool disappear = animationName == "disappear";
    // The needed animations are checked before anything plays. With "open" present and "over"
    // absent, a disappear request plays neither, logs the missing name and runs its completion at
    // once.
    const char* missing = nullptr;
    if (appear && !world::HasSkeletonAnimation(skeleton, "close_breath")) missing = "close_breath";
    if (disappear && !world::HasSkeletonAnimation(skeleton, "open")) missing = "open";
    if (disappear && !missing && !world::HasSkeletonAnimation(skeleton, "over")) missing = "over";
    if (missing) {
        Log::LogWarning(std::string("map box animation ex: no animation \"") + missing + "\"");
        RunCompletion();
        return;
    }
    if (appear) {
        skeleton->state().SetAnimation(0, "close_breath", false);
    } else if (disappear) {
        skeleton->state().SetAnimation(0, "open", false);
        // Queued behind "open" on the same track; its end, not that of "open", finishes the
        // disappearance.
        skeleton->state().AddAnimation(0, "over", false, 0.0f);
    }
    CompleteWhen([](const std::string& name) { return name == "over"; });
}

// ---- MapSkeleton

void MapSkeleton::OnInit() {
    SetItemType(MapItemType::skeleton);
    SkeletalMapItem::OnInit();
}

void MapSkeleton::LoadRes(const std::string& skeltonResName, bool flipX) {
    LoadLook(skeltonResName, flipX, "");
}

void MapSkeleton::PlayAnimation(const std::string& animationName, Completion complete) {
    if (animationName.empty()) {
        Complete(complete);
        return;
    }
    // A request still under way is finished before the new one takes its place: its track is
    // cleared and its completion runs, and the stored callback is overwritten after that.
    if (onAnimationComplete && !hasAniamtionCompleteCalled) {
        if (auto* skeleton = mesh_.Get(); skeleton && skeleton->valid()) skeleton->state().ClearTrack(0);
        hasAniamtionCompleteCalled = true;
        RunCompletion();
    }
    onAnimationComplete = std::move(complete);
    hasAniamtionCompleteCalled = false;
    if (isLoading || !mesh_) {
        delayedAnimationName = animationName;
        return;
    }
    PlayLoaded(animationName);
}

void MapSkeleton::PlayLoaded(const std::string& animationName) {
    platform::SkeletonAnimation* skeleton = mesh_.Get();
    if (!world::HasSkeletonAnimation(skeleton, animationName)) {
        Log::LogWarning("map skeleton animation ex: no animation \"" + animationName + "\"");
        hasAniamtionCompleteCalled = true;
        RunCompletion();
        return;
    }
    skeleton->state().SetAnimation(0, animationName, false);
    platform::ObjectRef<MapSkeleton> self(this);
    CompleteWhen([self](const std::string&) {
        // The test runs just before RunCompletion, so the flag is already true if the completion
        // asks for the next animation, and PlayAnimation does not try to finish this one again.
        if (auto* item = self.Get()) item->hasAniamtionCompleteCalled = true;
        return true;
    });
}

// ---- MapGas

void MapGas::ReadFields(const nlohmann::json& fields) {
    MapItemBase::ReadFields(fields);
    fxSlotLink = world::ReadLink(fields, "fx_slot", fxSlotLink);
}

void MapGas::OnInit() {
    SetItemType(MapItemType::gas);
    platform::GameObject* slot = world::ResolveLink(*gameObject(), fxSlotLink);
    effect_ = world::InstantiateTemplate(engine(), kEffect, slot ? slot : gameObject());
}

void MapGas::PlayAnimation(const std::string& animationName, Completion complete) {
    if (animationName.empty()) {
        Complete(complete);
        return;
    }
    // The effect was created in OnInit, so appearing starts nothing and just waits out its 4
    // seconds; any other non-empty name is taken as dissolving.
    if (animationName == "appear") {
        world::CallLater(*this, 4.0f, false, std::move(complete));
        return;
    }
    // With the rate over time at zero the emitters stop adding particles at that rate, and those
    // already in the air can live out their time during the 5 second wait.
    if (auto* fx = effect_.Get())
        for (auto* emitter : fx->GetComponentsInChildren<platform::ParticleSystem>(true)) emitter->emission().rateOverTime = 0.0f;
    world::CallLater(*this, 5.0f, false, std::move(complete));
}

// ---- MapDummy

void MapDummy::OnInit() {
    SetItemType(MapItemType::dummy);
}

bool MapDummy::IsEnable() const {
    const auto* collider = Box();
    // Follows the collider alone, as there is no look to consult: without a box the answer is
    // false.
    return collider && collider->enabled();
}
