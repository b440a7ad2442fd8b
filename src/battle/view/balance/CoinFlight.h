#pragma once
// The coin of the end-of-level bonus: a pooled coin animation under the UI canvas that flies from
// a fired special to the coin counter, growing on its way, with the gold sound.

#include <functional>

#include "platform/core/Vector.h"

class CoinFlight {
public:
    static constexpr float kStartScale = 0.4f;
    static constexpr float kEndScale = 1.2f;
    // 60 frame units.
    static constexpr float kFlyTime = 0.96f;
    static constexpr int32_t kGoldFlySound = 79;

    // Flies one coin from from to target. landed runs when it arrives and answers whether the coin
    // goes back to the pool now (a coin landing during the fast-forward stays at the counter).
    static void Fly(platform::Vector3 from, platform::Vector3 target, std::function<bool()> landed);
};
