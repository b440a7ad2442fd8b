/*
 * Flies one pooled coin from a world point to a target and asks the caller at the end whether it
 * may go back to the pool. Fly dresses the coin first, with its sorting, parent, place, animation
 * and sound, and then starts a move and a scale tween side by side. It returns at once; the
 * landing comes later through the scale tween's completion.
 */
#include "battle/view/balance/CoinFlight.h"

#include <utility>

#include "app/audio/AudioManager.h"
#include "app/root/GameApp.h"
#include "battle/view/BattleManager.h"
#include "battle/view/BattleOrderInLayer.h"
#include "battle/view/pool/BattlePoolManager.h"
#include "battle/view/pool/SpawnedRef.h"
#include "battle/view/pool/PoolKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SortingGroup.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TransformTweens.h"

void CoinFlight::Fly(platform::Vector3 from, platform::Vector3 target, std::function<bool()> landed) {
    BattleManager* battle = BattleManager::getInstance();
    platform::Engine* engine = platform::Engine::Current();
    auto& pool = BattlePoolManager::getInstance();
    platform::GameObject* coin = pool.spwanFrame(static_cast<int32_t>(FrameType::coin_fly));
    if (!battle || !engine || !coin) return;
    if (auto* group = coin->GetComponent<platform::SortingGroup>())
        group->SetSortingOrder(static_cast<int32_t>(BattleOrderInLayer::Coins_Fly));
    // Parented before the position and scale are set, so both are applied under the new parent.
    if (platform::GameObject* canvas = platform::GameObject::Find("Canvas")) coin->SetParent(canvas);
    coin->transform().SetPosition(from);
    coin->transform().SetLocalScale(platform::Vector3::One() * kStartScale);
    if (auto* animator = coin->GetComponentInChildren<platform::Animator>()) animator->Play("coins_collect_collect");
    if (AudioManager* audio = GameApp::App().AudioMgr()) audio->PlaySFX(kGoldFlySound, 0.0f, -1.0f, false);

    // Taken while the coin is still this flight's own, so the completion can name this very spawn
    // later.
    const SpawnedRef spawn(coin);
    battle->scopedTweens([&] {
        auto& tweens = platform::tweenManagerOf(*engine);
        platform::moveTo(tweens, coin->transform(), target, kFlyTime)->setTarget(coin, platform::aliveWhile(*coin));
        // Lasts as long as the move, so its completion also marks the arrival and one callback is
        // enough.
        auto grow = platform::scaleTo(tweens, coin->transform(), platform::Vector3::One() * kEndScale, kFlyTime);
        grow->setTarget(coin, platform::aliveWhile(*coin));
        // An empty landed or an answer of false leaves the coin where it is, unreleased by this
        // flight.
        grow->onComplete([spawn, landed = std::move(landed)] {
            // Only the spawn this flight made goes back: the object may have been handed out again.
            if (landed && landed()) spawn.Release();
        });
        return grow;
    });
}
