#pragma once
// The tweens the battle views start: made on the running engine's tween manager, inside the
// current battle's scope so they end with the battle.

#include "battle/view/BattleManager.h"
#include "platform/core/Engine.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TweenManager.h"

namespace BattleTweens {

// Null without a running engine.
inline platform::TweenManager* Manager() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? &platform::tweenManagerOf(*engine) : nullptr;
}

// make(tweens) inside the current battle's scope; nothing (a default result) without an engine.
template <typename F>
auto Make(F make) -> decltype(make(*Manager())) {
    platform::TweenManager* tweens = Manager();
    if (!tweens) return {};
    if (BattleManager* battle = BattleManager::getInstance()) return battle->scopedTweens([&] { return make(*tweens); });
    return make(*tweens);
}

}  // namespace BattleTweens
