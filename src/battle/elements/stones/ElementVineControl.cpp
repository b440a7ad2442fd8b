/*
 * Shows a vine's level as a skeletal animation and turns each hit into a break animation whose
 * events decide when the vine may go. SetupItem resets the vine and shows the first level;
 * OnItemMatch plays the sound and calls DemoteLevel, with the clear callback at the last hit.
 * There the event handler and the end handler share one wait value: effect events set it and delay
 * the clear, and if it is still zero at the end the clear runs at once.
 */
#include "battle/elements/stones/ElementVineControl.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/BattleSounds.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/pool/PoolKeys.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/components/MeshRenderer.h"
#include "platform/core/ComponentRegistry.h"

namespace {

constexpr int32_t kClearSound = 86;
constexpr float kClearAfterEffect = 0.5f;

const bool kRegistered = [] {
    platform::ComponentRegistry::Instance().Register<ElementItem::Vine>("Vine");
    return true;
}();

}  // namespace

namespace ElementItem {

void Vine::ReadFields(const nlohmann::json& fields) {
    Component::ReadFields(fields);
    ReadChildPath(fields, "body", bodyPath);
    ReadChildPath(fields, "effects", effectsPath);
    ReadChildPath(fields, "left", leftPath);
    ReadChildPath(fields, "right", rightPath);
}

platform::GameObject* Vine::child(const std::string& path) const { return gameObject()->FindChild(path); }

// The player may be present but not valid, so callers that touch its state test valid() as well.
platform::SkeletonPlayer* Vine::bodySkeleton() const {
    platform::GameObject* body = child(bodyPath);
    return body ? body->GetComponent<platform::SkeletonPlayer>() : nullptr;
}

void Vine::SetSortingOrder(int32_t sortingOrder) {
    if (platform::GameObject* body = child(bodyPath))
        if (auto* renderer = body->GetComponent<platform::MeshRenderer>()) renderer->SetSortingOrder(sortingOrder);
    if (platform::GameObject* effects = child(effectsPath))
        BattleUtils::SetParticleSortingOrder(effects, static_cast<int32_t>(BattleOrderInLayer::Effect_Vine));
}

void Vine::Reset() {
    forgetClear();
    for (const std::string& path : {leftPath, rightPath})
        if (platform::GameObject* effect = child(path)) effect->SetActive(false);
    if (platform::SkeletonPlayer* body = bodySkeleton(); body && body->valid()) body->state().ClearTracks();
    curItemLevel = 0;
}

void Vine::SetupItem(platform::GameObject*, const std::shared_ptr<MatchThree::ItemBase>& item, ClearCallback onItemClear) {
    Reset();
    keepClear(std::move(onItemClear));
    // Without an item the vine keeps level 0 from Reset and plays nothing.
    if (item) SetItemLevel(item->ItemLevel());
}

void Vine::SetItemLevel(int32_t level) {
    if (platform::SkeletonPlayer* body = bodySkeleton(); body && body->valid()) body->state().SetAnimation(0, fmt::format("level_{0}", level), false);
    curItemLevel = level;
}

void Vine::OnItemMatch(const std::shared_ptr<MatchThree::ItemBase>& item, int32_t curLevel) {
    BattleSounds::Play(kClearSound);
    DemoteLevel(curLevel, curLevel <= 0 && holdsClear() ? clearOnce(item) : nullptr);
}

// Going from 2 to 1 gives "break_2_1", from 2 to 0 plain "break", and from 1 to 0 "break_1_0".
std::string Vine::BreakAnimation(int32_t previous, int32_t curLevel) {
    if (curLevel != 0) return fmt::format("break_{0}_{1}", previous, curLevel);
    return previous == 2 ? "break" : fmt::format("break_{0}_0", previous);
}

void Vine::DemoteLevel(int32_t curLevel, std::function<void()> onComplete) {
    // The old level is read before it is overwritten, since the animation name needs both ends of
    // the step.
    const int32_t previous = curItemLevel;
    curItemLevel = curLevel;
    // Shared by pointer because both handlers outlive this call and must see the same value.
    const auto wait = std::make_shared<float>(0.0f);
    // The vine may be destroyed while the break still plays; the reference then gives null and the
    // event is ignored.
    const platform::ObjectRef<Vine> self(this);
    const auto onEvent = [self, wait, onComplete](platform::TrackEntry&, const platform::TimedEvent& event) {
        Vine* vine = self.Get();
        if (!vine) return;
        const auto show = [vine](const std::string& path) {
            if (platform::GameObject* effect = vine->child(path)) effect->SetActive(true);
        };
        if (event.name == "vine_fx") {
            show(vine->leftPath);
            show(vine->rightPath);
            *wait = kClearAfterEffect;
        } else if (event.name == "vine_fx_1") {
            show(vine->leftPath);
            *wait = kClearAfterEffect;
        } else if (event.name == "vine_fx_2") {
            show(vine->rightPath);
            *wait = kClearAfterEffect;
        }
        // Every event after an effect event schedules the clear again; it acts only once.
        if (*wait > 0.0f && onComplete)
            BattleTweens::Make([&](platform::TweenManager& tweens) { return tweens.delayedCall(kClearAfterEffect, onComplete, true); });
    };
    // Zero here means that no effect event came, so nothing has scheduled the clear and it must
    // run now.
    const auto onAnimationComplete = [wait, onComplete](platform::TrackEntry*) {
        if (*wait == 0.0f && onComplete) onComplete();
    };
    BattleUtils::PlaySkeletonAnimation(bodySkeleton(), BreakAnimation(previous, curLevel), false, false, onEvent, onAnimationComplete);
}

}  // namespace ElementItem
