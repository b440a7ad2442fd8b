/*
 * Flies a matched coin to its mission icon and counts it there. SetupItem readies the pooled
 * object, OnItemMatch starts a path and a scale tween together, and the end of the path leads
 * through Arrive to Clear, which hands the object back through the stored callback. In nightmare
 * mode the flight and the report are skipped and the coin clears at once. The flight counter ties
 * a tween's end to the use that started it, and BattleUtils::lastTime is shared by all coins to
 * space out the bonus feedback.
 */
#include "battle/elements/candies/PiecesCoin.h"

#include <cmath>
#include <vector>

#include "battle/elements/candies/ElementViewParts.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleTweens.h"
#include "battle/view/BattleUtils.h"
#include "battle/view/effects/ParticleManager.h"
#include "battle/view/flight/FishAnimation.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "engine/foundation/Pieces.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TransformTweens.h"

using namespace MatchThree;

namespace ElementItem {

namespace {

constexpr int32_t kCollectSound = 87;

void playFeedback(platform::Vector3 at) {
    ParticleManager::getInstance()->PlayParticles(at.x, at.y, at.z, static_cast<int32_t>(ParticalType::coin_feedback));
}

}  // namespace

void PiecesCoin::SetSortingOrder(int32_t sortingOrder) { ElementParts::SetSortingOrder(ElementParts::Child(gameObject(), "sprite"), sortingOrder); }

void PiecesCoin::SetupItem(platform::GameObject*, const std::shared_ptr<Pieces>&, ClearCallback clear) {
    Reset();
    onItemClear = std::move(clear);
}

void PiecesCoin::OnItemMatch(const std::shared_ptr<Pieces>& piece, platform::GameObject*) {
    if (flying || !piece) return;
    // Set before the nightmare branch, so a repeated call for the same hit is ignored there too.
    flying = true;
    const platform::Vector3 target = ElementParts::MissionTarget(Mission_Coin);
    if (ElementParts::IsNightmare()) {
        Clear(piece);
        return;
    }
    platform::GameObject* sprite = ElementParts::Child(gameObject(), "sprite");
    platform::GameObject* anim = ElementParts::Child(gameObject(), "anim");
    ElementParts::SetActive(sprite, false);
    ElementParts::SetActive(anim, true);
    ElementParts::PlayState(ElementParts::AnimatorAt(gameObject(), "anim"), "coin_sequenceframe_anim", ElementParts::RandomValue());
    ElementParts::SetSortingOrder(anim, kFlyingOrder);
    ElementParts::SetSortingOrder(sprite, kFlyingOrder);
    const platform::Vector3 start = ElementParts::CellPosition(piece->Column, piece->Row);
    playFeedback(start);

    // Down a little first, a quarter of the way across, then up to the icon.
    const platform::Vector3 dip{start.x + (target.x - start.x) * 0.25f, start.y - 0.8f, 0.0f};
    // Uses the straight distance, not the length of the curve. From (0, 0) to (3, 4) the dip is at
    // (0.75, -0.8) and the flight lasts 5 / 11, about 0.45 seconds. The tweens below take at least
    // 0.01 seconds, so a coin already at the icon gets no zero duration.
    const float duration = std::hypot(target.x - start.x, target.y - start.y) / kFlightSpeed;
    transform().SetPosition(start);
    const platform::ObjectRef<PiecesCoin> self(this);
    const uint32_t thisFlight = flight;
    BattleTweens::Make([&](platform::TweenManager& tweens) {
        platform::PathOptions options;
        options.lockZ = true;
        auto path = platform::pathTo(tweens, transform(), {dip, target}, std::max(duration, 0.01f), options);
        path->setEase(platform::Ease::InSine);
        // The captured piece stays alive until Clear needs it.
        path->onComplete([self, piece, thisFlight] {
            // A coin set up again meanwhile is another coin.
            if (PiecesCoin* coin = self.Get(); coin && coin->flight == thisFlight) coin->Arrive(piece);
        });
        platform::scaleTo(tweens, transform(), platform::Vector3::One() * kFlightScale, std::max(duration, 0.01f))->setEase(platform::Ease::InQuart);
        return path;
    });
}

void PiecesCoin::Arrive(const std::shared_ptr<Pieces>& piece) {
    ElementParts::PlaySound(kCollectSound);
    const int64_t now = ElementParts::ClockMilliseconds();
    // Sound and report happen for each coin, the feedback only after the gap. With feedback at
    // 5000 ms, a coin at 5999 stays without it and one at 6000 gets it. Skipped coins do not move
    // lastTime, so a steady stream cannot hold the feedback back.
    if (BattleUtils::lastTime == 0 || now - BattleUtils::lastTime > kFeedbackGapMs) {
        playFeedback(ElementParts::MissionTarget(Mission_Coin));
        // 0 stands for no feedback yet, so a clock reading of 0 is stored as 1.
        BattleUtils::lastTime = now == 0 ? 1 : now;
        if (BattleManager* battle = BattleManager::getInstance()) battle->GetLuaBattleActions().PlayBonusFeedBackAnim();
    }
    ElementParts::ReportMission(Mission_Coin, 1);
    if (auto* fish = GetComponent<FishAnimation>()) platform::Object::Destroy(fish);
    Clear(piece);
}

void PiecesCoin::Clear(const std::shared_ptr<Pieces>& piece) {
    if (!onItemClear) return;
    // Emptied before the call, since the callback may reset or set up this same coin; a second
    // Clear then finds nothing to do.
    const ClearCallback clear = std::move(onItemClear);
    onItemClear = nullptr;
    clear(this, piece);
}

void PiecesCoin::Reset() {
    // Makes the end of an earlier flight fail its comparison in OnItemMatch. Only equality
    // matters, so wrapping round does no harm.
    ++flight;
    onItemClear = nullptr;
    flying = false;
    ElementParts::SetActive(ElementParts::Child(gameObject(), "sprite"), true);
    ElementParts::SetActive(ElementParts::Child(gameObject(), "anim"), false);
}

}  // namespace ElementItem
